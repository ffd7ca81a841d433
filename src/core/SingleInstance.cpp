/*
 * Decides whether a start is the one instance, and packs and unpacks the message a later start
 * sends. EncodeHandOver writes a byte count and zero-ended UTF-16 texts; DecodeHandOver checks the
 * frame first, then the texts, and gives nothing at the first mismatch. HandOverClaimName and
 * IsClaimName share one prefix, so a change to the name's form must be made in both.
 */
#include "SingleInstance.h"

#include "CommandLine.h"
#include "Utf.h"

namespace {

const char kClaimPrefix[] = "Tailswap.HandOver.";

bool IsDigits(const std::string& text, std::size_t from, std::size_t to) {
    // Ten digits hold the largest 32-bit number, 4294967295; the value itself is not checked.
    if (to <= from || to - from > 10) return false;
    for (std::size_t i = from; i < to; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    return true;
}

// Only names of this form are opened, so a stray message cannot make the instance take a count
// from some other program's object.
bool IsClaimName(const std::string& name) {
    const std::size_t prefix = sizeof(kClaimPrefix) - 1;
    if (name.compare(0, prefix, kClaimPrefix) != 0) return false;
    const std::size_t dot = name.find('.', prefix);
    // The second number must run to the end of the name, so "Tailswap.HandOver.1234.1" passes and
    // a further ".2" does not.
    return dot != std::string::npos && IsDigits(name, prefix, dot) && IsDigits(name, dot + 1, name.size());
}

}  // namespace

bool IsFullPath(const std::string& path) {
    if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') return true;
    const char c = path.empty() ? '\0' : path[0];
    // "C:a.exe" is refused, because it depends on the current folder of drive C.
    return path.size() >= 3 && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && path[1] == ':' && path[2] == '\\';
}

bool IsOnlyInstance(GuardCreation creation, GuardWait wait) {
    switch (creation) {
        case GuardCreation::Failed:
        case GuardCreation::New:
            return true;
        case GuardCreation::AlreadyThere:
            return wait == GuardWait::Owned || wait == GuardWait::Abandoned;
    }
    return false;
}

std::string EncodeHandOver(const HandOverMessage& message) {
    // No text may be empty: its lone zero would read as the end of the list, and DecodeHandOver
    // would refuse the message.
    std::u16string units = Utf16FromUtf8(message.program) + u'\0' + Utf16FromUtf8(message.claim) + u'\0';
    for (const std::string& arg : message.args) units += Utf16FromUtf8(arg) + u'\0';
    units += u'\0';
    const std::size_t count = units.size() * 2;
    std::string bytes;
    // A count of 300 is written as the bytes 2C 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((count >> shift) & 0xFF);
    for (char16_t unit : units) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

std::optional<HandOverMessage> DecodeHandOver(const void* data, std::size_t size) {
    if (!data || size < 4 || size > kHandOverMaxBytes) return std::nullopt;
    const auto* b = static_cast<const unsigned char*>(data);
    const std::size_t count = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::size_t>(b[3]) << 24);
    // The order matters: count is known to fit before it is subtracted, so the unsigned difference
    // cannot wrap. An even count also keeps b[i + 1] inside the data in the loop below.
    if (count % 2 != 0 || count > size - 4 || size - 4 - count >= 8) return std::nullopt;
    for (std::size_t i = 4 + count; i < size; ++i) {
        if (b[i] != 0) return std::nullopt;
    }
    b += 4;
    size = count;
    std::vector<std::u16string> texts;
    std::u16string text;
    std::size_t i = 0;
    for (; i < size; i += 2) {
        const char16_t unit = static_cast<char16_t>(b[i] | (b[i + 1] << 8));
        if (unit != u'\0') {
            text += unit;
        } else if (!text.empty()) {
            texts.push_back(std::move(text));
            // A moved-from string has an unspecified value, so it is cleared before the next text
            // is gathered.
            text.clear();
        } else {
            break;  // the empty text that ends the list
        }
    }
    // The end must be the last unit: a cut message, or bytes after the end, are no message.
    if (i + 2 != size || texts.size() < 2) return std::nullopt;

    HandOverMessage message;
    message.program = Utf8FromUtf16(texts[0]);
    message.claim = Utf8FromUtf16(texts[1]);
    if (!IsClaimName(message.claim)) return std::nullopt;
    for (std::size_t n = 2; n < texts.size(); ++n) {
        std::string arg = Utf8FromUtf16(texts[n]);
        // A relative path would name a different file from the receiver's folder, so one such
        // argument rejects the whole message.
        if (LooksLikePath(arg) && !IsFullPath(arg)) return std::nullopt;
        message.args.push_back(std::move(arg));
    }
    return message;
}

std::string HandOverClaimName(unsigned long processId, unsigned serial) {
    return kClaimPrefix + std::to_string(processId) + "." + std::to_string(serial);
}
