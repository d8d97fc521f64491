#include "settings/settings.h"

Settings settings;

void initSettings() { settings = Settings{}; }
