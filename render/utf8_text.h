// The chart's texts, which core keeps in UTF-8, as Qt strings.
#pragma once

#include <QString>

#include <string_view>

namespace ziwei {

inline QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace ziwei
