/*
 * Encodes and decodes the tagged binary value stream of the data file: each value is a tag byte
 * followed by its payload, with integers and lengths little-endian. TValueWriter gathers bytes in
 * a fixed buffer and hands them to its sink on Flush or whenever the buffer fills. TValueReader
 * pulls blocks from its source into a buffer and parses values from it, refilling as it goes; it
 * raises EReadError at an early end and EPropertyError or EUnknownTagError on a wrong tag. Texts
 * travel in the system code page and are converted to or from UTF-8 unless they are plain ASCII.
 */
#include "store/ValueStream.h"

#include "store/Extended.h"
#include "store/PlatformFiles.h"
#include "store/StoreErrors.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace nudgeon {

namespace {

// The longest text a one-byte length can carry; longer texts take the four-byte form.
constexpr std::size_t ShortStringMax = 255;

bool Fits(std::int32_t value, std::int32_t low, std::int32_t high)
{
    return value >= low && value <= high;
}

bool IsAscii(std::string_view text)
{
    // Eight bytes at a time: texts are read and written by the hundred thousand.
    constexpr std::uint64_t HighBits = 0x8080808080808080u;
    std::size_t i = 0;
    // Each 8-byte word is copied with memcpy to avoid a misaligned read; any byte with its top bit
    // set fails the mask.
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, 8);
        if ((word & HighBits) != 0)
            return false;
    }
    // The remaining 0 to 7 bytes are OR-ed together; the result stays below 0x80 only if none of
    // them has the high bit.
    unsigned char bits = 0;
    for (; i < text.size(); ++i)
        bits |= static_cast<unsigned char>(text[i]);
    return bits < 0x80;
}

} // namespace

// --- TValueWriter ------------------------------------------------------------

void TValueWriter::BeginList()
{
    PutByte(TagList);
}

void TValueWriter::EndList()
{
    PutByte(TagEndOfList);
}

void TValueWriter::PutInteger(std::int32_t value)
{
    // Writes the two's-complement bits in the smallest width that holds the value: -5 gives
    // TagInt8 then FB, 300 gives TagInt16 then 2C 01, and 70000 takes TagInt32.
    const auto bits = static_cast<std::uint32_t>(value);
    if (Fits(value, std::numeric_limits<std::int8_t>::min(),
             std::numeric_limits<std::int8_t>::max())) {
        PutByte(TagInt8);
        PutLittleEndian(bits, 1);
    } else if (Fits(value, std::numeric_limits<std::int16_t>::min(),
                    std::numeric_limits<std::int16_t>::max())) {
        PutByte(TagInt16);
        PutLittleEndian(bits, 2);
    } else {
        PutByte(TagInt32);
        PutLittleEndian(bits, 4);
    }
}

void TValueWriter::PutFloat(double value)
{
    PutByte(TagExtended);
    // Every float is written as an extended value, whole numbers included.
    const ExtendedBytes bytes = DoubleToExtended(value);
    PutBytes(bytes.data(), bytes.size());
}

void TValueWriter::PutBoolean(bool value)
{
    PutByte(value ? TagTrue : TagFalse);
}

void TValueWriter::PutText(std::string_view text)
{
    // Plain ASCII is the same in every code page: most texts need no converted copy.
    const bool ascii = IsAscii(text);
    const std::string converted = ascii ? std::string() : Utf8ToSystemText(text);
    // The view points either at the caller's text or at converted, which lives until the function
    // returns.
    const std::string_view bytes = ascii ? text : std::string_view(converted);
    // The length is counted in bytes after conversion, not in UTF-8 characters.
    if (bytes.size() <= ShortStringMax) {
        PutByte(TagShortString);
        PutLittleEndian(static_cast<std::uint32_t>(bytes.size()), 1);
    } else {
        PutByte(TagLongString);
        PutLittleEndian(static_cast<std::uint32_t>(bytes.size()), 4);
    }
    PutBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

void TValueWriter::Flush()
{
    if (used_ == 0)
        return;
    // Emptied first, so that a failed write is not written again by a later flush.
    const std::size_t size = used_;
    used_ = 0;
    sink_.Write(buffer_.data(), size);
}

void TValueWriter::PutByte(std::uint8_t byte)
{
    PutBytes(&byte, 1);
}

void TValueWriter::PutBytes(const std::uint8_t* data, std::size_t size)
{
    // Most values fit in the buffer as it is.
    if (size <= buffer_.size() - used_) {
        std::memcpy(buffer_.data() + used_, data, size);
        used_ += size;
        return;
    }
    while (size > 0) {
        if (used_ == buffer_.size())
            Flush();
        const std::size_t chunk = std::min(size, buffer_.size() - used_);
        std::memcpy(buffer_.data() + used_, data, chunk);
        used_ += chunk;
        data += chunk;
        size -= chunk;
    }
}

void TValueWriter::PutLittleEndian(std::uint32_t value, int byteCount)
{
    std::array<std::uint8_t, 4> bytes{};
    // Only the lowest byteCount bytes of the value go out; callers choose the width after checking
    // the range.
    for (int i = 0; i < byteCount; ++i)
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    PutBytes(bytes.data(), static_cast<std::size_t>(byteCount));
}

// --- TValueReader ------------------------------------------------------------

void TValueReader::ExpectListBegin()
{
    if (ReadByte() != TagList)
        throw EPropertyError();
}

void TValueReader::ExpectListEnd()
{
    if (ReadByte() != TagEndOfList)
        throw EPropertyError();
}

bool TValueReader::AtListEnd()
{
    // Peeks without consuming, leaving the end tag for ExpectListEnd; at the end of the data it
    // throws EReadError rather than returning false.
    return PeekByte() == TagEndOfList;
}

bool TValueReader::AtEndOfData()
{
    // Refills only when the buffer is used up, so true means the source has no more bytes.
    return position_ == filled_ && !Refill();
}

namespace {

// Tells a byte that is no tag at all (EUnknownTagError) from a valid tag of the wrong kind
// (EPropertyError).
[[noreturn]] void ThrowWrongTag(std::uint8_t tag)
{
    if (!IsValueTag(tag))
        throw EUnknownTagError();
    throw EPropertyError();
}

} // namespace

std::int32_t TValueReader::GetInteger()
{
    return IntegerOfTag(ReadByte());
}

double TValueReader::GetFloat()
{
    const std::uint8_t tag = ReadByte();
    if (tag != TagExtended)
        return IntegerOfTag(tag);
    ExtendedBytes bytes{};
    // Copies straight from the buffer when all the bytes lie there; otherwise ReadBytes gathers
    // them across refills.
    if (const std::uint8_t* buffered = TakeBuffered(bytes.size()))
        std::memcpy(bytes.data(), buffered, bytes.size());
    else
        ReadBytes(bytes.data(), bytes.size());
    return ExtendedToDouble(bytes);
}

bool TValueReader::GetBoolean()
{
    // Any tag other than TagTrue, including an unrelated one, reads as false without an error.
    return ReadByte() == TagTrue;
}

std::string TValueReader::GetText()
{
    std::uint32_t length = 0;
    const std::uint8_t tag = ReadByte();
    switch (tag) {
    case TagShortString:
        length = ReadLittleEndian(1);
        break;
    case TagLongString:
        length = ReadLittleEndian(4);
        break;
    default:
        ThrowWrongTag(tag);
    }
    // Read in pieces rather than trusting a length from a possibly damaged file with one
    // large allocation: a false length runs into the end of the file first.
    std::string bytes;
    while (length > 0) {
        if (position_ == filled_ && !Refill())
            throw EReadError();
        // Each piece is whatever remains in the buffer, capped at the length still to be read.
        const auto size = std::min<std::size_t>(length, filled_ - position_);
        bytes.append(reinterpret_cast<const char*>(buffer_.data() + position_), size);
        position_ += size;
        length -= static_cast<std::uint32_t>(size);
    }
    // Plain ASCII is the same in every code page: most texts are taken as read, uncopied.
    if (IsAscii(bytes))
        return bytes;
    return SystemTextToUtf8(bytes);
}

std::int32_t TValueReader::IntegerOfTag(std::uint8_t tag)
{
    switch (tag) {
    case TagInt8:
        // Casting to the narrow signed type restores the sign: FB read as Int8 gives -5, and 2C 01
        // read as Int16 gives 300.
        return static_cast<std::int8_t>(ReadLittleEndian(1));
    case TagInt16:
        return static_cast<std::int16_t>(ReadLittleEndian(2));
    case TagInt32:
        return static_cast<std::int32_t>(ReadLittleEndian(4));
    default:
        ThrowWrongTag(tag);
    }
}

// position_ is reset first, so a failed refill leaves position_ equal to filled_ at 0, and later
// calls keep reporting the end.
bool TValueReader::Refill()
{
    position_ = 0;
    filled_ = source_.Read(buffer_.data(), buffer_.size());
    return filled_ > 0;
}

std::uint8_t TValueReader::PeekByte()
{
    if (position_ == filled_ && !Refill())
        throw EReadError();
    return buffer_[position_];
}

std::uint8_t TValueReader::ReadByte()
{
    const std::uint8_t byte = PeekByte();
    ++position_;
    return byte;
}

// Like TakeBuffered but across refills; if the source ends early it throws EReadError, with the
// bytes read so far already consumed.
void TValueReader::ReadBytes(std::uint8_t* data, std::size_t size)
{
    if (const std::uint8_t* buffered = TakeBuffered(size)) {
        std::memcpy(data, buffered, size);
        return;
    }
    while (size > 0) {
        if (position_ == filled_ && !Refill())
            throw EReadError();
        const std::size_t chunk = std::min(size, filled_ - position_);
        std::memcpy(data, buffer_.data() + position_, chunk);
        position_ += chunk;
        data += chunk;
        size -= chunk;
    }
}

// The pointer stays valid only until the next Refill; when fewer bytes remain it gives nullptr and
// consumes nothing.
const std::uint8_t* TValueReader::TakeBuffered(std::size_t size)
{
    // Most values lie whole in the buffer.
    if (size > filled_ - position_)
        return nullptr;
    const std::uint8_t* data = buffer_.data() + position_;
    position_ += size;
    return data;
}

std::uint32_t TValueReader::ReadLittleEndian(int byteCount)
{
    std::array<std::uint8_t, 4> bytes{};
    const std::uint8_t* data = TakeBuffered(static_cast<std::size_t>(byteCount));
    if (data == nullptr) {
        ReadBytes(bytes.data(), static_cast<std::size_t>(byteCount));
        data = bytes.data();
    }
    std::uint32_t value = 0;
    // Assembled from the highest byte down, so the first byte read is the least significant.
    for (int i = byteCount - 1; i >= 0; --i)
        value = (value << 8) | data[i];
    return value;
}

} // namespace nudgeon
