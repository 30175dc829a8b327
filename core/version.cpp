#include "core/version.h"

namespace ziwei {

std::string_view ProgramVersion()
{
    return ZIWEI_VERSION;
}

}  // namespace ziwei
