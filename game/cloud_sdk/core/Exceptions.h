#pragma once

// The binding's error kinds. Native code picks one through the raiser it calls; the binding raises
// the others itself (a disposed proxy, a missing entry, a bad argument).

#include <exception>
#include <memory>
#include <string>
#include <string_view>

namespace Zelk
{

/// Base of every error of the binding: a message and, when one error replaced another, the earlier one.
class Exception : public std::exception
{
public:
    explicit Exception(std::string message, std::shared_ptr<const Exception> inner = nullptr);

    /// The message with the details the kind adds (parameter, object name).
    const char* what() const noexcept override { return m_what.c_str(); }
    /// The message as given.
    const std::string& Message() const { return m_message; }
    /// The error that was pending when this one was raised, or null.
    const std::shared_ptr<const Exception>& InnerException() const { return m_inner; }
    /// Throws this error as its own kind.
    [[noreturn]] virtual void Raise() const = 0;

protected:
    void SetDetails(std::string_view details);

private:
    std::string m_message;
    std::shared_ptr<const Exception> m_inner;
    std::string m_what;
};

/// Gives a kind its Raise; Base is the kind it specialises.
template <class Self, class Base>
class ExceptionKind : public Base
{
public:
    using Base::Base;
    [[noreturn]] void Raise() const override { throw static_cast<const Self&>(*this); }
};

#define ZELK_EXCEPTION_KIND(Name, Base)                                                                                \
    class Name : public ExceptionKind<Name, Base>                                                                      \
    {                                                                                                                  \
    public:                                                                                                            \
        using ExceptionKind<Name, Base>::ExceptionKind;                                                                \
    };

/// The root of the non-application kinds; itself the kind of the system raiser.
class SystemException : public ExceptionKind<SystemException, Exception>
{
public:
    using ExceptionKind::ExceptionKind;
};

ZELK_EXCEPTION_KIND(ApplicationException, Exception)
ZELK_EXCEPTION_KIND(ArithmeticException, SystemException)
ZELK_EXCEPTION_KIND(DivideByZeroException, ArithmeticException)
ZELK_EXCEPTION_KIND(OverflowException, ArithmeticException)
ZELK_EXCEPTION_KIND(IndexOutOfRangeException, SystemException)
ZELK_EXCEPTION_KIND(InvalidCastException, SystemException)
ZELK_EXCEPTION_KIND(InvalidOperationException, SystemException)
ZELK_EXCEPTION_KIND(IOException, SystemException)
ZELK_EXCEPTION_KIND(NullReferenceException, SystemException)
ZELK_EXCEPTION_KIND(OutOfMemoryException, SystemException)
/// An operation the native library does not offer (an entry it lacks).
ZELK_EXCEPTION_KIND(NotSupportedException, SystemException)

/// A refused argument, named by its parameter.
class ArgumentException : public ExceptionKind<ArgumentException, SystemException>
{
public:
    ArgumentException(std::string message, std::string paramName, std::shared_ptr<const Exception> inner = nullptr);
    const std::string& ParamName() const { return m_paramName; }

private:
    std::string m_paramName;
};

ZELK_EXCEPTION_KIND(ArgumentNullException, ArgumentException)
ZELK_EXCEPTION_KIND(ArgumentOutOfRangeException, ArgumentException)

/// A member of a proxy that was disposed; the message is always "Cannot access a disposed object.".
class ObjectDisposedException : public ExceptionKind<ObjectDisposedException, InvalidOperationException>
{
public:
    explicit ObjectDisposedException(std::string objectName);
    const std::string& ObjectName() const { return m_objectName; }

private:
    std::string m_objectName;
};

#undef ZELK_EXCEPTION_KIND

} // namespace Zelk
