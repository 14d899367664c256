// Opens arbitrary bytes as a zip archive and reads every entry: nothing may crash, hang or leak.
#include <cstddef>
#include <cstdint>

#include "engine/io/ZipReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::unique_ptr<engine::ZipReader> reader = engine::ZipReader::OpenMemory(engine::Bytes(data, data + size));
    if (reader)
    {
        for (const std::string& name : reader->GetEntryNames())
        {
            reader->ReadEntry(name, nullptr, 1u << 20);
        }
    }
    return 0;
}
