#pragma once
// The device's data folder: stored settings, protected values, the device identifier and logs.

#include "engine/system/Environment.h"

#include <QString>

namespace Velkaro::Engine
{

// VKR_DATA_DIR when it is set and not blank, else the platform's folder for this application's data.
// The folder is created, for its owner alone, when missing; the path is given even when that fails,
// and the stores that use it then report their own errors.
QString LocateDataFolder(const Environment& environment);

// Creates path with its parents when missing, the last one readable by its owner alone. An existing
// folder is left as it is. False with error set when the folder cannot be made.
bool EnsureFolder(const QString& path, QString* error = nullptr);

} // namespace Velkaro::Engine
