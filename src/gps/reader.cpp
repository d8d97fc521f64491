#include "gps/reader.h"

std::atomic<SerialPort*> gpsPort{nullptr};
std::atomic<bool> nmeaReaderRunning{false};

// TODO: reader.
SentenceKind dispatchLine(std::string_view) { return SentenceKind::None; }
bool countLineWithoutFreshData() { return false; }
void handleEmptyRead() {}
SentenceKind nmeaReaderPass(SerialPort&) { return SentenceKind::None; }
int nmeaReader() { return 0; }
