#pragma once
// The per-user registry: keys under HKEY_CURRENT_USER holding typed values with their
// exact data bytes, kept in one text file in the syntax of registry export files.
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_CURRENT_USER\Software\Brenholt\Ondivar]
//   "Units"=dword:00000001
//   "Log"=hex(4):01
//   "POIDatabase"="/home/user/Documents/pocketgps_uk_sc.csv"
//
// The operations are those of the handheld's registry: open or create a key by path,
// query a value's size or its data into a buffer of given room, set a value, close.
// Key paths are relative to HKEY_CURRENT_USER, with "\" between the parts; key and value
// names compare without regard to letter case. Each key handle works on the file as it
// was when the key was opened; closing a key that changed something merges its changes
// into the file as it is then and replaces the file atomically (temporary file, fsync,
// rename, mode 0600) under a lock, so two processes never produce a torn file and
// neither loses the values the other saved. A symbolic link as the file is followed: the
// target is replaced beside itself, with its lock beside it, and the link stays.
//
// Trouble with the file is said once on standard error:
// - a file that begins with the registry header but cannot be parsed is moved aside as
//   "<file>.bad" (never overwritten), and the registry reads as empty;
// - a folder, a device, a FIFO, a socket, or a regular file that does not begin with the
//   header (another program's file given by mistake) is refused: it is never written,
//   moved or given a lock beside it (only a regular file is even opened, to read its
//   first line), and the registry reads as empty; checkSettingsPath in registry_path.h
//   lets a program refuse it before it starts;
// - a file that cannot be read is never written either, and the registry reads as empty;
// - when the folder cannot be written, the file is read and changes stay in memory.
// An empty file, or none at all, is a fresh registry.
#include <cstdint>
#include <string>
#include <string_view>

enum class RegistryType : uint32_t {
    None = 0,
    String = 1,  // REG_SZ: UTF-8 text and a terminating zero byte
    ExpandString = 2,
    Binary = 3,
    Dword = 4,  // REG_DWORD: normally 4 bytes, little-endian; may hold fewer or more
    MultiString = 7,
    Qword = 11,
};

struct RegistryKeyState;
using RegistryKey = RegistryKeyState*;

// Where the registry file is: the file given with --config or ONDIVAR_CONFIG, else
// $XDG_CONFIG_HOME/ondivar/registry.reg, else ~/.config/ondivar/registry.reg.
std::string defaultRegistryPath();
// Chooses the file for every later operation (tests, --config). Empty: the default.
void setRegistryPath(const std::string& path);
std::string registryPath();

// With read-only set, set operations change only the open key's view; nothing is
// written to the file (a tool that reads someone's settings must not change them).
void setRegistryReadOnly(bool readOnly);

// Opens an existing key (one the file lists, or a parent of one); false when it does not
// exist or the file cannot be read.
bool registryOpenKey(std::string_view path, RegistryKey& key);
// Opens a key, creating it (and its parents) when missing; false when it can be neither
// opened nor created, for example in a configuration folder that cannot be written.
bool registryCreateKey(std::string_view path, RegistryKey& key);

// The size in bytes of a value's data; false (size 0) when the value is missing.
bool registryQueryValueSize(RegistryKey key, std::string_view name, uint32_t& size);
// Copies a value's data into `buffer`, which has room for `room` bytes; on success
// `length` is the data's length and `type` its type. False, copying nothing and leaving
// `type` and `length` as they were, when the value is missing or its data is longer than
// the room.
bool registryQueryValue(RegistryKey key, std::string_view name, RegistryType& type, uint8_t* buffer,
                        uint32_t room, uint32_t& length);
// Sets a value with its type and data in this handle's view; the close writes it. False
// when the file cannot hold it: a name with control characters or bytes that are not
// UTF-8, or data of more than 4 MiB.
bool registrySetValue(RegistryKey key, std::string_view name, RegistryType type,
                      const uint8_t* data, uint32_t length);
// Closes the key, writing its changes to the file when it has any. False when writing
// failed (callers on the handheld ignore it).
bool registryCloseKey(RegistryKey key);
