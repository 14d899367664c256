#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/save/CryptoUtility.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace Vantu::test
{

/// The secrets every save test and the crash writer use.
inline constexpr std::string_view SALT = "Gl1mmerSalt!";
inline constexpr std::string_view SUFFIX = "AbCdEfGhIj0123456789";

inline Vantu::IO::CryptoUtility MakeCrypto(std::string_view userId)
{
    return Vantu::IO::CryptoUtility(std::string(userId) + std::string(SUFFIX), SALT);
}

/// The crash writer's save text for a version: a JSON object whose size varies with the version
/// (up to about 60 KB), so that interrupted writes hit files of many lengths.
inline std::string ContentOf(std::int64_t version)
{
    std::size_t padding = static_cast<std::size_t>(version * 7919 % 60000) + 1;
    return "{\n  \"version\": " + std::to_string(version) + ",\n  \"padding\": \"" + std::string(padding, 'p') +
           "\"\n}";
}

using support::LogCapture;
using support::TempFolder;

} // namespace Vantu::test
