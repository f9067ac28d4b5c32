#pragma once

#include <QString>

// An error trapped by a handler: the classic run-time number and its text.
struct AppError {
    int number = 0;
    QString description;

    // An error with the standard description of its number.
    static AppError fromNumber(int number);
    // An error with this description and the number that description belongs
    // to ("Permission denied" is 70); `otherwise` for a description that is
    // not one of the standard ones.
    static AppError fromDescription(const QString &description, int otherwise);
};

namespace ErrorNumber {
inline constexpr int InvalidProcedureCall = 5;
inline constexpr int Overflow = 6;
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int TypeMismatch = 13;
inline constexpr int BadFileName = 52;
inline constexpr int FileNotFound = 53;
inline constexpr int DeviceIO = 57;
inline constexpr int DiskFull = 61;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathFileAccess = 75;
inline constexpr int PathNotFound = 76;
inline constexpr int InvalidPropertyValue = 380;
inline constexpr int InternetTimeout = 12002;
} // namespace ErrorNumber

// Standard description of a number; "Application-defined or object-defined
// error" for numbers outside the table.
QString errorDescription(int number);

// The three report forms.
// "Error ! " + description + " : " + number
QString errorMessageText(const AppError &error);
// "Error ! Possible Channel List / Media List Missing : " + number
QString listMissingText(int number = ErrorNumber::SubscriptOutOfRange);
// "Status:" + description + ":" + number
QString statusErrorText(const AppError &error);
