#include "ui/compiled_translation.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace ziwei {

namespace {

// The sixteen bytes every compiled translation starts with.
constexpr std::array<std::uint8_t, 16> FileMark{0x3c, 0xb8, 0x64, 0x18, 0xca, 0xef, 0x9c, 0x95,
                                                0xcd, 0x21, 0x1c, 0xbf, 0x60, 0xa1, 0xbd, 0xdd};

// The blocks of a compiled translation: a tag byte, a 32-bit big-endian
// length and that many bytes.
enum class BlockTag : std::uint8_t {
    Contexts = 0x2f,
    Hashes = 0x42,
    Messages = 0x69,
    NumerusRules = 0x88,
    Dependencies = 0x96,
    Language = 0xa7,
};

// The parts of a message: a tag byte, and for all but the end and the
// obsolete hash a 32-bit big-endian length and that many bytes.
enum class MessageTag : std::uint8_t {
    End = 1,
    Translation = 3,
    ObsoleteHash = 5,  // four bytes, no length
    SourceText = 6,
    Context = 7,
    Comment = 8,
};

constexpr qsizetype BlockHeadSize = 5;
constexpr qsizetype HashEntrySize = 8;
// A translation's text is UTF-16; a length of all ones would stand for no
// text, which the program's translations never hold.
constexpr std::uint32_t NoTextLength = 0xffffffffu;

TTranslationFault Fault(std::string reason) { return TTranslationFault{std::move(reason)}; }

// Whether `length` bytes from `at` lie inside `bytes`.
bool Holds(QByteArrayView bytes, qsizetype at, std::uint64_t length)
{
    return at >= 0 && at <= bytes.size() && length <= static_cast<std::uint64_t>(bytes.size() - at);
}

std::uint32_t BigEndian(QByteArrayView bytes, qsizetype at, int width)
{
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i) value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

// The offsets at which the messages of the Messages block start, each message
// whole inside the block; or why one is not.
std::variant<std::vector<std::uint32_t>, TTranslationFault> MessageStarts(QByteArrayView block)
{
    std::vector<std::uint32_t> starts;
    qsizetype at = 0;
    while (at < block.size()) {
        starts.push_back(static_cast<std::uint32_t>(at));
        for (;;) {
            if (at >= block.size()) return Fault("a message runs past the end of its block");
            const auto tag = static_cast<MessageTag>(static_cast<std::uint8_t>(block[at++]));
            if (tag == MessageTag::End) break;
            if (tag == MessageTag::ObsoleteHash) {
                if (!Holds(block, at, 4)) return Fault("a message runs past the end of its block");
                at += 4;
                continue;
            }
            if (tag != MessageTag::Translation && tag != MessageTag::SourceText && tag != MessageTag::Context &&
                tag != MessageTag::Comment)
                return Fault("a message has a part of unknown kind");
            if (!Holds(block, at, 4)) return Fault("a message runs past the end of its block");
            const std::uint32_t length = BigEndian(block, at, 4);
            at += 4;
            if (tag == MessageTag::Translation && (length == NoTextLength || length % 2 != 0))
                return Fault("a translated text has an odd length");
            if (!Holds(block, at, length)) return Fault("a message's text runs past the end of its block");
            at += static_cast<qsizetype>(length);
        }
    }
    return starts;
}

// The hash table: pairs of a hash and a message's offset, sorted by hash,
// each offset the start of a message.
std::optional<TTranslationFault> HashTableFault(QByteArrayView table, const std::vector<std::uint32_t>& starts)
{
    if (table.size() % HashEntrySize != 0) return Fault("the hash table is cut short");
    std::uint32_t previous = 0;
    for (qsizetype at = 0; at < table.size(); at += HashEntrySize) {
        const std::uint32_t hash = BigEndian(table, at, 4);
        if (hash < previous) return Fault("the hash table is out of order");
        previous = hash;
        if (!std::binary_search(starts.begin(), starts.end(), BigEndian(table, at + 4, 4)))
            return Fault("the hash table points outside the messages");
    }
    return std::nullopt;
}

// The context table: a count of slots, the slots (each 0 or an offset in
// 16-bit units past the slots) and the names they point to, each a length
// byte and that many bytes, a run of names ending with a zero length.
std::optional<TTranslationFault> ContextTableFault(QByteArrayView table)
{
    if (!Holds(table, 0, 2)) return Fault("the context table is cut short");
    const std::uint32_t slotCount = BigEndian(table, 0, 2);
    if (slotCount == 0 || !Holds(table, 2, 2ull * slotCount)) return Fault("the context table is cut short");
    const qsizetype names = 2 + 2 * static_cast<qsizetype>(slotCount);
    for (std::uint32_t slot = 0; slot < slotCount; ++slot) {
        const std::uint32_t offset = BigEndian(table, 2 + 2 * static_cast<qsizetype>(slot), 2);
        if (offset == 0) continue;
        qsizetype at = names + 2 * static_cast<qsizetype>(offset);
        for (;;) {
            if (!Holds(table, at, 1)) return Fault("the context table points outside itself");
            const auto length = static_cast<std::uint8_t>(table[at++]);
            if (length == 0) break;
            if (!Holds(table, at, length)) return Fault("a context name runs past the end of its table");
            at += length;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<TTranslationFault> CompiledTranslationFault(QByteArrayView bytes)
{
    if (bytes.isEmpty()) return Fault("the file is empty");
    if (bytes.size() < static_cast<qsizetype>(FileMark.size()) ||
        !std::equal(FileMark.begin(), FileMark.end(), bytes.begin(),
                    [](std::uint8_t mark, char byte) { return mark == static_cast<std::uint8_t>(byte); }))
        return Fault("it is not a compiled Qt translation");
    std::optional<QByteArrayView> contexts, hashes, messages;
    for (qsizetype at = static_cast<qsizetype>(FileMark.size()); at < bytes.size();) {
        if (!Holds(bytes, at, BlockHeadSize)) return Fault("the file is cut short");
        const auto tag = static_cast<BlockTag>(static_cast<std::uint8_t>(bytes[at]));
        const std::uint32_t length = BigEndian(bytes, at + 1, 4);
        at += BlockHeadSize;
        if (!Holds(bytes, at, length)) return Fault("the file is cut short");
        const QByteArrayView block = bytes.sliced(at, static_cast<qsizetype>(length));
        at += static_cast<qsizetype>(length);
        std::optional<QByteArrayView>* slot = nullptr;
        switch (tag) {
        case BlockTag::Contexts: slot = &contexts; break;
        case BlockTag::Hashes: slot = &hashes; break;
        case BlockTag::Messages: slot = &messages; break;
        case BlockTag::NumerusRules:
        case BlockTag::Language: continue;
        // A translation that loads others would read files beyond this one.
        case BlockTag::Dependencies: return Fault("it names other translations to load");
        default: return Fault("it holds a block of unknown kind");
        }
        if (slot->has_value()) return Fault("it holds a block twice");
        *slot = block;
    }
    if (!hashes || !messages) return Fault("it holds no messages");
    const auto starts = MessageStarts(*messages);
    if (const auto* fault = std::get_if<TTranslationFault>(&starts)) return *fault;
    if (auto fault = HashTableFault(*hashes, std::get<std::vector<std::uint32_t>>(starts))) return fault;
    if (contexts) return ContextTableFault(*contexts);
    return std::nullopt;
}

std::variant<QByteArray, TTranslationFault> ReadCompiledTranslation(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) return Fault("the file does not exist");
    // Only a regular file is opened: a pipe or a device would block the
    // window or never end.
    if (!info.isFile()) return Fault("it is not a regular file");
    if (info.size() > MaxCompiledTranslationSize) return Fault("the file is too large");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return Fault("it cannot be read: " + file.errorString().toStdString());
    QByteArray bytes = file.read(MaxCompiledTranslationSize + 1);
    if (bytes.size() > MaxCompiledTranslationSize) return Fault("the file is too large");
    if (auto fault = CompiledTranslationFault(bytes)) return *fault;
    return bytes;
}

}  // namespace ziwei
