/*
 * Records how a request ended and calls Complete last, once the fields are set.
 */
#include "engine/io/HttpRequest.h"

namespace engine
{

void HttpRequest::Finish(HttpOutcome outcome, long statusCode, std::string error)
{
    m_outcome = outcome;
    m_statusCode = statusCode;
    m_error = std::move(error);
    Complete();
}

} // namespace engine
