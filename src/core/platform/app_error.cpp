/*
 * Maps run-time error numbers to their standard texts and back, and builds the three report
 * strings. errorDescription holds the one table: fromNumber reads it forward, fromDescription
 * searches it backward over a fixed list of numbers, and the text builders only join an AppError's
 * fields.
 */
#include "platform/app_error.h"

AppError AppError::fromNumber(int number)
{
    return AppError{number, errorDescription(number)};
}

AppError AppError::fromDescription(const QString &description, int otherwise)
{
    // This list must name every number the switch in errorDescription names, or that number is
    // never found from its text. Example: "Disk full" matches 61 and gives {61, "Disk full"}.
    for (int number :
         {ErrorNumber::InvalidProcedureCall, ErrorNumber::Overflow,
          ErrorNumber::SubscriptOutOfRange, ErrorNumber::TypeMismatch, ErrorNumber::BadFileName,
          ErrorNumber::FileNotFound, ErrorNumber::DeviceIO, ErrorNumber::DiskFull,
          ErrorNumber::PermissionDenied, ErrorNumber::PathFileAccess, ErrorNumber::PathNotFound,
          ErrorNumber::InvalidPropertyValue, ErrorNumber::InternetTimeout}) {
        if (errorDescription(number) == description)
            return AppError{number, description};
    }
    // An unlisted text keeps its own wording but takes the caller's number. The default text
    // "Application-defined or object-defined error" also ends here, since no listed number
    // produces it.
    return AppError{otherwise, description};
}

QString errorDescription(int number)
{
    switch (number) {
    case ErrorNumber::InvalidProcedureCall:
        return QStringLiteral("Invalid procedure call or argument");
    case ErrorNumber::Overflow:
        return QStringLiteral("Overflow");
    case ErrorNumber::SubscriptOutOfRange:
        return QStringLiteral("Subscript out of range");
    case ErrorNumber::TypeMismatch:
        return QStringLiteral("Type mismatch");
    case ErrorNumber::BadFileName:
        return QStringLiteral("Bad file name or number");
    case ErrorNumber::FileNotFound:
        return QStringLiteral("File not found");
    case ErrorNumber::DeviceIO:
        return QStringLiteral("Device I/O error");
    case ErrorNumber::DiskFull:
        return QStringLiteral("Disk full");
    case ErrorNumber::PermissionDenied:
        return QStringLiteral("Permission denied");
    case ErrorNumber::PathFileAccess:
        return QStringLiteral("Path/File access error");
    case ErrorNumber::PathNotFound:
        return QStringLiteral("Path not found");
    case ErrorNumber::InvalidPropertyValue:
        return QStringLiteral("Invalid property value");
    case ErrorNumber::InternetTimeout:
        return QStringLiteral("The operation timed out");
    // Every number without a case, including 0 and negative numbers, shares this text.
    default:
        return QStringLiteral("Application-defined or object-defined error");
    }
}

QString errorMessageText(const AppError &error)
{
    // Example: {70, "Permission denied"} gives "Error ! Permission denied : 70".
    return QStringLiteral("Error ! ") + error.description + QStringLiteral(" : ") +
           QString::number(error.number);
}

QString listMissingText(int number)
{
    return QStringLiteral("Error ! Possible Channel List / Media List Missing : ") +
           QString::number(number);
}

QString statusErrorText(const AppError &error)
{
    return QStringLiteral("Status:") + error.description + QLatin1Char(':') +
           QString::number(error.number);
}
