#include "shell/log_commands.h"

#include "cameras/camera_log.h"
#include "logging/log_session.h"
#include "logging/position_snapshot.h"
#include "platform/device_hooks.h"
#include "platform/system_clock.h"

bool askForLogFile() {
    return chooseLogFile(readLocalDateTime(), chooseLogFileInDialog);
}

void saveSnapshotNow() {
    if (chooseSnapshotFile(true, readLocalDateTime(), nullptr)) {
        writeSnapshot();
    }
}

void logCameraPassNow() {
    logCameraPass(verifiedCamerasPath(), readLocalDateTime());
}
