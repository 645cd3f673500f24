#pragma once
// The fuzz targets. Each takes any bytes and must neither crash nor read out
// of bounds; libFuzzer drives them (scripts/fuzz), and fuzz_tests replays
// their corpora and every crash found in the normal suite.

#include <cstddef>
#include <cstdint>

namespace zel_fuzz {

// Sets up what every target needs once (classes, a scratch home).
void initialise();

int json(const std::uint8_t* data, std::size_t size);
int propertyList(const std::uint8_t* data, std::size_t size);
int reply(const std::uint8_t* data, std::size_t size);
int frames(const std::uint8_t* data, std::size_t size);
int indexFile(const std::uint8_t* data, std::size_t size);
int shape(const std::uint8_t* data, std::size_t size);
int imageFile(const std::uint8_t* data, std::size_t size);
int webAddress(const std::uint8_t* data, std::size_t size);
int urlCommand(const std::uint8_t* data, std::size_t size);
int qrText(const std::uint8_t* data, std::size_t size);
int codePicture(const std::uint8_t* data, std::size_t size);
int imageCodec(const std::uint8_t* data, std::size_t size);
int headUnitFrames(const std::uint8_t* data, std::size_t size);
int headUnitMessages(const std::uint8_t* data, std::size_t size);
int headUnitRpc(const std::uint8_t* data, std::size_t size);

}  // namespace zel_fuzz

// The libFuzzer entry points of one target, in its own program.
#ifdef ZEL_LIBFUZZER
#define ZEL_FUZZ_ENTRY(target)                           \
    extern "C" int LLVMFuzzerInitialize(int*, char***) { \
        zel_fuzz::initialise();                          \
        return 0;                                        \
    }                                                    \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return target(data, size); }
#else
#define ZEL_FUZZ_ENTRY(target)
#endif
