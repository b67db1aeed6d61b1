// Stands in for eqwizard: writes its arguments, one a line, then the bridge token variable to
// launch.txt beside itself (through a temporary file and a rename), and ends.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (n <= 0) return 1;
    std::string dir(self, std::size_t(n));
    dir = dir.substr(0, dir.rfind('/'));
    const std::string tmp = dir + "/launch.tmp";
    FILE* f = std::fopen(tmp.c_str(), "w");
    if (!f) return 1;
    std::fprintf(f, "%d\n", argc - 1);
    for (int i = 1; i < argc; ++i) std::fprintf(f, "%s\n", argv[i]);
    const char* token = std::getenv("RACKPILOT_BRIDGE_TOKEN");
    std::fprintf(f, "%s\n", token ? token : "");
    std::fclose(f);
    return std::rename(tmp.c_str(), (dir + "/launch.txt").c_str()) == 0 ? 0 : 1;
}
