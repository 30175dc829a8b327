// A compiled translation (a Qt Linguist .qm file) checked before Qt is given
// it. Qt takes the lengths and offsets in such a file as they stand, so a
// damaged file would make it read outside the file and end the program; the
// window reads a translation only once every length and offset in it has been
// found to lie inside it.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace ziwei {

// The largest compiled translation the window reads; the program's own are
// tens of kilobytes.
inline constexpr std::int64_t MaxCompiledTranslationSize = 4 * 1024 * 1024;

// Why a compiled translation cannot be used, in English for standard error.
struct TTranslationFault {
    std::string Reason;
};

// Why `bytes` is not a sound compiled translation: the file's mark, its
// blocks, the context table, the hash table and every message must lie
// whole inside it. Nothing when it is sound.
std::optional<TTranslationFault> CompiledTranslationFault(QByteArrayView bytes);

// The bytes of the compiled translation at `path` (a file or a resource),
// read only from a regular file no larger than MaxCompiledTranslationSize
// and checked as above; or why it cannot be used.
std::variant<QByteArray, TTranslationFault> ReadCompiledTranslation(const QString& path);

}  // namespace ziwei
