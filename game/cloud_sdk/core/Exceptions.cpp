/*
 * Each error holds two texts: the message as given, and the what() text, which some kinds extend
 * with details in their constructors.
 */
#include "cloud_sdk/core/Exceptions.h"

namespace Zelk
{

// m_what copies the member because the parameter has been moved from; this needs m_message
// declared first.
Exception::Exception(std::string message, std::shared_ptr<const Exception> inner)
    : m_message(std::move(message)), m_inner(std::move(inner)), m_what(m_message)
{}

void Exception::SetDetails(std::string_view details)
{
    // Starting again from the message makes a second call replace earlier details.
    m_what = m_message;
    m_what += details;
}

ArgumentException::ArgumentException(std::string message, std::string paramName, std::shared_ptr<const Exception> inner)
    : ExceptionKind(std::move(message), std::move(inner)), m_paramName(std::move(paramName))
{
    if (!m_paramName.empty())
    {
        // For example, "handler should be a delegate" with "handler" gives "handler should be a
        // delegate (Parameter 'handler')".
        SetDetails(" (Parameter '" + m_paramName + "')");
    }
}

ObjectDisposedException::ObjectDisposedException(std::string objectName)
    : ExceptionKind("Cannot access a disposed object."), m_objectName(std::move(objectName))
{
    SetDetails(" Object name: '" + m_objectName + "'.");
}

} // namespace Zelk
