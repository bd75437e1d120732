#pragma once

#include "model/versions.h"

#include <string>

class QWidget;

namespace corvane {

class Host;

// Settings > Versions...: whether saves keep earlier versions, and where. OK writes the
// settings at once (Versions.ini in configDirectory), so corvane-cli follows them too.
void RunVersionSettingsDialog(QWidget* parent, Host& host, const std::string& configDirectory,
                              VersionSettings& settings);

} // namespace corvane
