/*
 * Runs the camera watch without sound and reports what it would have played. A warning is
 * recognised by the pending count that a watch cycle leaves in its sound slot.
 * runReportedCameraCycle turns those counts into log entries, after which appendCameraMember
 * reports the cycle just run and cameraWarningsSummary the whole run.
 */
#include "ondivar_nmea/camera_report.h"

#include <mutex>

#include "cameras/camera_watch.h"
#include "nav/fix_state.h"
#include "ondivar_nmea/json_writer.h"
#include "settings/settings.h"
#include "sound/sound_slot.h"

namespace {

// Indexed from 0 like CameraWatchLog::raised, so warning 1 is entry 0.
const char* const kWarningNames[] = {"Camera Warning 1", "Camera Warning 2"};

// The text is copied while the lock is held, so the result stays valid after its release.
std::string utcTimeNow() {
    std::lock_guard lock(fixStateMutex);
    return fixState.utcTimeText;
}

// Whole metres with "Units" 1, whole yards otherwise.
const char* shortDistanceLabel() {
    return settings.Units == 1 ? "m" : "yd";
}

void writeCamera(JsonWriter& json, const NearbyCamera& camera) {
    json.beginObject();
    json.member("type", static_cast<int32_t>(camera.type));
    json.member("typeName", cameraTypeDisplayName(camera.type));
    json.member("id", camera.id);
    json.member("speed", static_cast<int32_t>(camera.speed));
    json.member("distance", camera.distance);
    json.member("bearing", camera.bearing);
    json.endObject();
}

}  // namespace

void runReportedCameraCycle(CameraWatchLog& log) {
    const SoundSlotId slots[] = {CameraWarning1Sound, CameraWarning2Sound};
    // Emptied before the cycle too, so that a request left from elsewhere is not taken for a
    // warning of this cycle.
    for (const SoundSlotId slot : slots) {
        soundSlots[slot].pendingCount = 0;
    }
    runCameraWatchCycle(currentCameraWatchFix());
    // Kept in a variable for the whole function, since ahead may point into it.
    const NearbyCameras nearby = copyNearbyCameras();
    const NearbyCamera* ahead = cameraAhead(nearby);
    for (int i = 0; i < 2; ++i) {
        log.raised[i] = soundSlots[slots[i]].pendingCount > 0;
        soundSlots[slots[i]].pendingCount = 0;
        // A warning without a camera ahead still shows in raised but gets no entry in warnings,
        // which needs a camera to describe.
        if (log.raised[i] && ahead != nullptr) {
            log.warnings.push_back({i + 1, utcTimeNow(), *ahead});
        }
    }
}

void appendCameraMember(std::string& out, const CameraWatchLog& log) {
    const NearbyCameras nearby = copyNearbyCameras();
    // Separates this member from those before it, so out must already hold at least one.
    out.push_back(',');
    JsonWriter json(out);
    json.key("camera");
    json.beginObject();
    json.key("ahead");
    if (const NearbyCamera* ahead = cameraAhead(nearby)) {
        writeCamera(json, *ahead);
    } else {
        json.null();
    }
    json.member("nearbyCount", nearby.nearbyCount);
    json.member("warning1Given", cameraWatchState.warning1Given.load());
    json.member("warning2Given", cameraWatchState.warning2Given.load());
    json.key("raised");
    json.beginArray();
    for (int i = 0; i < 2; ++i) {
        if (log.raised[i]) {
            json.value(kWarningNames[i]);
        }
    }
    json.endArray();
    json.member("SelectedLimit", settings.SelectedLimit.load());
    json.endObject();
}

std::string cameraWarningsSummary(const CameraWatchLog& log) {
    std::string text = "Camera warnings: " + std::to_string(log.warnings.size()) + "\n";
    for (const RaisedCameraWarning& warning : log.warnings) {
        // Warnings are numbered from 1 and the names from 0. The distance is cut to a whole
        // number, not rounded: 249.8 prints as 249.
        text += "  " + warning.utcTime + " UTC  " + kWarningNames[warning.warning - 1] + ": " +
                cameraTypeDisplayName(warning.camera.type) + " " +
                std::to_string(warning.camera.id) + ", limit " +
                std::to_string(warning.camera.speed) + ", " +
                std::to_string(static_cast<int64_t>(warning.camera.distance)) + " " +
                shortDistanceLabel() + " ahead\n";
    }
    return text;
}
