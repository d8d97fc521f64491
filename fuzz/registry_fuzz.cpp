// Outside input into the registry file reader: arbitrary bytes as a file's text. Whatever
// it accepts must survive being written back: the written text reads as the same keys
// and values, and writing that again gives the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/registry_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RegistryImage image;
    RegistryParseError error;
    if (!parseRegistryText(text, image, error)) {
        if (error.what.empty() || error.line < 0) {
            std::abort();
        }
        return 0;
    }
    const std::string written = formatRegistryText(image);
    RegistryImage again;
    if (!parseRegistryText(written, again, error) || !(again == image) ||
        formatRegistryText(again) != written) {
        std::abort();
    }
    return 0;
}
