#pragma once

#include <QStringList>

// Runs ffmpeg quietly with "-y" and the given arguments, to make the media a
// test plays. False when it could not run or failed (its errors are logged).
bool runFfmpeg(const QStringList &args);
