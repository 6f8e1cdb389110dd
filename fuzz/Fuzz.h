#pragma once
// What every fuzzer shares: the bytes as the texts that readers take, and a check that stops the run
// with a message when an invariant breaks (libFuzzer keeps the input that broke it).

#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace Velkaro::Fuzz
{

inline QByteArrayView Bytes(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), qsizetype(size)};
}

// The bytes as UTF-8, as a reader of a received text sees them (bad sequences become U+FFFD).
inline QString Utf8(const std::uint8_t* data, std::size_t size)
{
    return QString::fromUtf8(Bytes(data, size));
}

inline void Check(bool holds, const char* what)
{
    if (holds)
        return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

} // namespace Velkaro::Fuzz
