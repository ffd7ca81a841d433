/*
 * Turns a list of arguments into bounded byte messages, reads such bytes back and joins the parts
 * into one list again. On the sending side SplitHandOver numbers the parts and EncodeHandOver
 * writes each one; on the receiving side DecodeHandOver checks the bytes and HandOverAssembly::Add
 * gathers the parts by claim. The kept parts in pending_ are the only state, and the parts of one
 * claim must be added in order from 1. IsOnlyInstance stands apart and decides from the mutex
 * results alone.
 */
#include "HandOver.h"

#include <algorithm>

#include "CommandLine.h"
#include "FilePath.h"
#include "Utf.h"

namespace {

const char kClaimPrefix[] = "Tailswap.HandOver.";

bool IsDigits(const std::string& text, std::size_t from, std::size_t to) {
    // Ten digits are enough for a 32-bit number and few enough that std::stoull in ReadPart cannot
    // overflow and throw.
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
    // The search starts after the prefix, which holds dots of its own. In
    // "Tailswap.HandOver.1234.5" it finds the dot before the 5; a further dot would fail the digit
    // check.
    const std::size_t dot = name.find('.', prefix);
    return dot != std::string::npos && IsDigits(name, prefix, dot) && IsDigits(name, dot + 1, name.size());
}

std::string PartText(unsigned part, unsigned parts) { return std::to_string(part) + "/" + std::to_string(parts); }

// "part/parts" as the sender writes it: no sign, no leading zero, 1 <= part <= parts <= the bound.
bool ReadPart(const std::string& text, unsigned& part, unsigned& parts) {
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos || !IsDigits(text, 0, slash) || !IsDigits(text, slash + 1, text.size())) return false;
    const unsigned long long a = std::stoull(text.substr(0, slash)), b = std::stoull(text.substr(slash + 1));
    // Writing the numbers out again and comparing catches leading zeros: "02/3" reads as 2 and 3,
    // but PartText gives "2/3". The bound is tested first, so the casts lose nothing.
    if (a < 1 || a > b || b > kHandOverMaxParts || text != PartText(static_cast<unsigned>(a), static_cast<unsigned>(b))) {
        return false;
    }
    part = static_cast<unsigned>(a);
    parts = static_cast<unsigned>(b);
    return true;
}

// The sender's part of a claim name: its process id.
std::string SenderOf(const std::string& claim) { return claim.substr(0, claim.rfind('.')); }

// The bytes a text takes in a message, its NUL included.
std::size_t EncodedSize(const std::string& text) { return (Utf16FromUtf8(text).size() + 1) * 2; }

}  // namespace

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
    std::u16string units = Utf16FromUtf8(message.program) + u'\0' + Utf16FromUtf8(message.claim) + u'\0' +
                           Utf16FromUtf8(PartText(message.part, message.parts)) + u'\0';
    // An argument must not be empty: its lone NUL would be what DecodeHandOver takes for the end
    // of the list.
    for (const std::string& arg : message.args) units += Utf16FromUtf8(arg) + u'\0';
    units += u'\0';
    const std::size_t count = units.size() * 2;
    std::string bytes;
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
    // The top byte is widened before the shift, since as an int it could reach the sign bit.
    const std::size_t count = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::size_t>(b[3]) << 24);
    // Subtracting from size, known to be at least 4, cannot wrap as adding to an untrusted count
    // could. A count of 20 thus allows sizes from 24 to 31.
    if (count % 2 != 0 || count > size - 4 || size - 4 - count >= 8) return std::nullopt;
    for (std::size_t i = 4 + count; i < size; ++i) {
        if (b[i] != 0) return std::nullopt;
    }
    b += 4;
    size = count;
    std::vector<std::u16string> texts;
    std::u16string text;
    std::size_t i = 0;
    // The even count keeps b[i + 1] within the data. Without an ending empty text the loop runs
    // out with i equal to size, which the check after it refuses.
    for (; i < size; i += 2) {
        const char16_t unit = static_cast<char16_t>(b[i] | (b[i + 1] << 8));
        if (unit != u'\0') {
            text += unit;
        } else if (!text.empty()) {
            texts.push_back(std::move(text));
            // A moved-from string has no specified content, so it is emptied before the next text.
            text.clear();
        } else {
            break;  // the empty text that ends the list
        }
    }
    // The end must be the last unit: a cut message, or bytes after the end, are no message.
    if (i + 2 != size || texts.size() < 3) return std::nullopt;

    HandOverMessage message;
    message.program = Utf8FromUtf16(texts[0]);
    message.claim = Utf8FromUtf16(texts[1]);
    if (!IsClaimName(message.claim) || !ReadPart(Utf8FromUtf16(texts[2]), message.part, message.parts)) return std::nullopt;
    for (std::size_t n = 3; n < texts.size(); ++n) {
        std::string arg = Utf8FromUtf16(texts[n]);
        if (LooksLikePath(arg) && !IsFullPath(arg)) return std::nullopt;
        message.args.push_back(std::move(arg));
    }
    return message;
}

std::vector<HandOverMessage> SplitHandOver(const std::string& program, const std::string& claim,
                                           const std::vector<std::string>& args, std::size_t maxBytes) {
    // The count, the three texts before the arguments (the part's at its longest) and the end.
    const std::size_t fixed =
        4 + EncodedSize(program) + EncodedSize(claim) + EncodedSize(PartText(kHandOverMaxParts, kHandOverMaxParts)) + 2;
    std::vector<HandOverMessage> parts(1, HandOverMessage{program, claim, 1, 1, {}});
    std::size_t used = fixed;
    for (const std::string& arg : args) {
        const std::size_t size = EncodedSize(arg);
        // A part without arguments takes the next one whatever its size, so no part is left empty
        // before a new one opens. With 100 bytes free, arguments of 60, 30 and 20 give one part of
        // 90 and one of 20.
        if (used + size > maxBytes && !parts.back().args.empty()) {
            parts.push_back(HandOverMessage{program, claim, 1, 1, {}});
            used = fixed;
        }
        parts.back().args.push_back(arg);
        used += size;
    }
    // The total is known only now, so the 1/1 set above is replaced here.
    for (std::size_t n = 0; n < parts.size(); ++n) {
        parts[n].part = static_cast<unsigned>(n + 1);
        parts[n].parts = static_cast<unsigned>(parts.size());
    }
    return parts;
}

std::string HandOverClaimName(unsigned long processId, unsigned serial) {
    return kClaimPrefix + std::to_string(processId) + "." + std::to_string(serial);
}

std::size_t HandOverAssembly::CostOf(const std::string& arg) { return EncodedSize(arg) + sizeof(std::string); }

std::size_t HandOverAssembly::KeptCost() const {
    std::size_t cost = 0;
    for (const Pending& p : pending_) cost += p.cost;
    return cost;
}

HandOverAssembly::Step HandOverAssembly::Add(HandOverMessage part, std::vector<std::string>& whole) {
    // Counted first, because the arguments are moved away below.
    std::size_t cost = 0;
    for (const std::string& arg : part.args) cost += CostOf(arg);
    const auto kept = std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.claim == part.claim; });
    if (kept == pending_.end()) {
        if (part.part != 1) return Step::Unknown;
        // A start asks again under a new claim only once it has given up the one before.
        const std::string sender = SenderOf(part.claim);
        pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                      [&](const Pending& p) { return SenderOf(p.claim) == sender; }),
                       pending_.end());
        // A hand-over of one part is passed on at once and never enters pending_.
        if (part.parts == 1) {
            whole = std::move(part.args);
            return Step::Whole;
        }
        // No kept cost ever exceeds the budget, which the subtraction for later parts relies on so
        // as not to wrap.
        if (cost > kClaimBudget) return Step::Refused;
        if (pending_.size() == kMaxPending) pending_.pop_front();
        // The 2 is the part expected next.
        pending_.push_back({std::move(part.claim), part.parts, 2, std::move(part.args), cost});
        return Step::Kept;
    }
    // A repeated part is out of order too: after part 1 the claim expects 2, so a second part 1
    // drops it.
    if (part.parts != kept->parts || part.part != kept->next || cost > kClaimBudget - kept->cost) {
        pending_.erase(kept);
        return Step::Refused;
    }
    kept->cost += cost;
    kept->args.insert(kept->args.end(), std::make_move_iterator(part.args.begin()), std::make_move_iterator(part.args.end()));
    if (part.part < part.parts) {
        ++kept->next;
        return Step::Kept;
    }
    // The list is moved out before the erase destroys its entry.
    whole = std::move(kept->args);
    pending_.erase(kept);
    return Step::Whole;
}

void HandOverAssembly::Forget(const std::string& claim) {
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.claim == claim; }),
                   pending_.end());
}
