// Damaged copies of the compiled English translation built into the program,
// for the tests of how the window reads translations.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QtEndian>

namespace ziwei::testing {

inline QByteArray BuiltInEnglish()
{
    QFile file(QStringLiteral(":/i18n/ziwei_en.qm"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline quint32 BigEndian32(const QByteArray& bytes, qsizetype at)
{
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

// Where the block with `tag` of a compiled translation starts (its tag byte,
// then a 32-bit length); -1 when there is none. 0x42 is the hash table, 0x69
// the messages.
inline qsizetype BlockAt(const QByteArray& qm, uchar tag)
{
    for (qsizetype at = 16; at + 5 <= qm.size(); at += 5 + BigEndian32(qm, at + 1))
        if (static_cast<uchar>(qm[at]) == tag) return at;
    return -1;
}

// Where the 32-bit length of the translation of `source` lies: a message is
// its translations (tag 3, length, UTF-16), a comment, its source text (tag
// 6, length, UTF-8) and its context, each tagged, and an end tag (1).
inline qsizetype TranslationLengthOf(const QByteArray& qm, const char* source)
{
    const qsizetype block = BlockAt(qm, 0x69);
    if (block < 0) return -1;
    qsizetype length = -1;
    for (qsizetype at = block + 5, end = at + BigEndian32(qm, block + 1); at < end;) {
        const auto tag = static_cast<uchar>(qm[at++]);
        if (tag == 1) continue;
        const quint32 size = BigEndian32(qm, at);
        if (tag == 3) length = at;
        if (tag == 6 && qm.mid(at + 4, size) == QByteArray(source)) return length;
        at += 4 + size;
    }
    return -1;
}

// The built-in English translation with the byte at `at` changed by `flip`.
inline QByteArray EnglishChangedAt(qsizetype at, uchar flip)
{
    QByteArray qm = BuiltInEnglish();
    if (at >= 0 && at < qm.size()) qm[at] = static_cast<char>(static_cast<uchar>(qm[at]) ^ flip);
    return qm;
}

// The source text of a button the main window shows at once, and where the
// length of its English translation lies.
inline constexpr const char* ShownSource = "顯示星盤";
inline qsizetype ShownTranslationLength() { return TranslationLengthOf(BuiltInEnglish(), ShownSource); }

}  // namespace ziwei::testing
