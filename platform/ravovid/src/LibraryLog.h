#pragma once

#include <string>

#include "ravovid/RavovidTypes.h"

namespace ravovid
{

/// The library's log: each line reaches the binding's logger during the next update (a logger set to
/// none by then receives nothing). Never give it a secret: tokens, secrets and keys stay out of it.
class LibraryLog
{
public:
    static void SetLogger(RavovidLogCallback logger);
    static void Info(std::string line);
    /// An error line, also written to standard error at once.
    static void Error(std::string line);
};

} // namespace ravovid
