/*
 * Owns the frame of a C++ coroutine through a handle that is moved, never shared, so the frame is
 * destroyed once. MoveNext resumes the body and Current exposes what it yielded. The name methods
 * cut the stored function text down to a readable name.
 */
#include "framework/routines/CoroutineBody.h"

#include <utility>

namespace Vantu
{

namespace
{
// Current returns a reference, so an empty body needs a lasting null pointer to refer to.
const std::shared_ptr<Yield> s_noYield;
}

CoroutineBody::CoroutineBody(CoroutineBody&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}

CoroutineBody& CoroutineBody::operator=(CoroutineBody&& other) noexcept
{
    if (this != &other)
    {
        if (m_handle)
        {
            m_handle.destroy();
        }
        m_handle = std::exchange(other.m_handle, {});
    }
    return *this;
}

CoroutineBody::~CoroutineBody()
{
    if (m_handle)
    {
        m_handle.destroy();
    }
}

bool CoroutineBody::MoveNext()
{
    // Resuming a coroutine that is done is undefined behaviour, hence the test before every
    // resume.
    if (!m_handle || m_handle.done())
    {
        return false;
    }
    auto& promise = m_handle.promise();
    // Releases the old wait first, so Current is null if the body ends without yielding again.
    promise.current.reset();
    m_handle.resume();
    if (promise.exception)
    {
        std::rethrow_exception(std::exchange(promise.exception, nullptr));
    }
    return !m_handle.done();
}

const std::shared_ptr<Yield>& CoroutineBody::Current() const
{
    return m_handle ? m_handle.promise().current : s_noYield;
}

std::string CoroutineBody::QualifiedName() const
{
    if (!m_handle)
    {
        return {};
    }
    // function_name() reads like "[static] Vantu::CoroutineBody Scope::Name(Args)": drop the
    // arguments, then everything up to the last blank outside template brackets.
    std::string_view text = m_handle.promise().function;
    text = text.substr(0, text.find('('));
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '<')
        {
            ++depth;
        }
        else if (text[i] == '>')
        {
            --depth;
        }
        else if (text[i] == ' ' && depth == 0)
        {
            start = i + 1;
        }
    }
    // For "Vantu::CoroutineBody Game::Console::Dump" the last blank is at index 20, so start is 21
    // and "Game::Console::Dump" remains.
    text.remove_prefix(start);
    return std::string(text);
}

std::string CoroutineBody::ToString() const
{
    const std::string name = QualifiedName();
    const auto separator = name.rfind("::");
    if (separator == std::string::npos)
    {
        return "<" + name + ">";
    }
    return name.substr(0, separator) + "::<" + name.substr(separator + 2) + ">";
}

} // namespace Vantu
