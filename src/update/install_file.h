#pragma once

#include <QString>

// Installs a downloaded file as `target`: the content is written to a
// temporary file beside the target, which is then renamed over it, so a
// failed or interrupted install leaves the old file whole. A target (or
// folder) without any write permission bit counts as read-only, for every
// user: renaming would otherwise replace it silently. False with a
// description of the failure in *error.
bool installFile(const QString &source, const QString &target, QString *error = nullptr);
