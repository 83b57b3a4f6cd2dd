#pragma once
// The one exception hierarchy of the program. Every failure is an exception
// derived from Exception, carrying an English message; ClassName() gives the
// type's name for the log line of unhandled exceptions.
#include <QByteArray>
#include <QString>
#include <exception>

class Exception : public std::exception
{
public:
    explicit Exception(QString AMessage) : FMessage(std::move(AMessage)), FUtf8(FMessage.toUtf8()) {}
    const QString& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FUtf8.constData(); }
    virtual const char* ClassName() const noexcept { return "Exception"; }

private:
    QString FMessage;
    QByteArray FUtf8;
};

// Declares an exception class NAME derived from BASE with its own ClassName.
#define HALVEX_DECLARE_EXCEPTION(NAME, BASE)                                                          \
    class NAME : public BASE                                                                       \
    {                                                                                              \
    public:                                                                                        \
        using BASE::BASE;                                                                          \
        const char* ClassName() const noexcept override { return #NAME; }                          \
    }

// The silent exception: it ends an operation, and no handler reports it.
class EAbort : public Exception
{
public:
    EAbort() : Exception(QStringLiteral("Operation aborted")) {}
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EAbort"; }
};

HALVEX_DECLARE_EXCEPTION(EConvertError, Exception);
HALVEX_DECLARE_EXCEPTION(EArgumentException, Exception);
HALVEX_DECLARE_EXCEPTION(EArgumentOutOfRangeException, EArgumentException);
HALVEX_DECLARE_EXCEPTION(EInOutError, Exception);
HALVEX_DECLARE_EXCEPTION(EFileNotFoundException, EInOutError);
HALVEX_DECLARE_EXCEPTION(EInvalidOperation, Exception);
HALVEX_DECLARE_EXCEPTION(ENotSupportedException, Exception);

// Raises the silent abort.
[[noreturn]] void Abort();

// The message of any exception: the project's own message, else what() read
// as UTF-8.
inline QString ExceptionMessage(const std::exception& E)
{
    if (const auto* own = dynamic_cast<const Exception*>(&E))
        return own->Message();
    return QString::fromUtf8(E.what());
}
