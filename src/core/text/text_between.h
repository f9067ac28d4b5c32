#pragma once

#include <QString>

// The text between the first exact occurrence of `startMarker` and the next
// exact occurrence of `endMarker` after it; empty when either is missing.
QString TextBetween(const QString &text, const QString &startMarker, const QString &endMarker);
