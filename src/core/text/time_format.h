#pragma once

#include <QString>

// A length in seconds as minutes and seconds: 125 gives "2m05sec". A
// negative length gives "0:00".
QString SetTimeFormat(qint64 seconds);
// The same in words: 125 gives "2 Minutes 05 Seconds".
QString SetTimeFormatlong(qint64 seconds);
