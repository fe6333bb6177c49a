// A fuzz target's inputs replayed without libFuzzer, which g++ does not have:
// the native build runs each target over its corpus folder as a test, so that
// every input that once failed under `make fuzz`, once copied there, is tried
// again by `make test`. Each argument is a file, or a folder whose files are
// replayed in the order of their names.
// Usage: TARGET_replay PATH...

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

// The input in a buffer of exactly its size, as libFuzzer hands it over, so
// that AddressSanitizer sees a read past its end.
bool replay(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return false;
    }
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto data = std::make_unique<uint8_t[]>(bytes.size());  // not null, even for no bytes
    std::copy(bytes.begin(), bytes.end(), data.get());
    // Named before it runs: a failing input aborts the replay.
    std::fprintf(stderr, "replaying %s (%zu bytes)\n", file.c_str(), bytes.size());
    LLVMFuzzerTestOneInput(data.get(), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PATH...\n", argv[0]);
        return 2;
    }
    size_t replayed = 0;
    for (int i = 1; i < argc; ++i) {
        const fs::path path = argv[i];
        std::vector<fs::path> files;
        if (fs::is_directory(path)) {
            for (const fs::directory_entry& entry : fs::directory_iterator(path)) {
                if (entry.is_regular_file()) files.push_back(entry.path());
            }
            std::sort(files.begin(), files.end());
            // A folder that is empty, or not the one meant, must not pass as tested.
            if (files.empty()) {
                std::fprintf(stderr, "%s holds no inputs\n", path.c_str());
                return 1;
            }
        } else {
            files.push_back(path);
        }
        for (const fs::path& file : files) {
            if (!replay(file)) return 1;
            ++replayed;
        }
    }
    std::printf("replayed %zu inputs, all passed\n", replayed);
    return 0;
}
