// SaveToDisk and LoadFromDisk: both reminder lists in the data file "Nudgeon.dat".
//
// The file is a value stream: a header list (666 and 2.0), then the one-time list and the
// repeating list, each a list of reminder records in list order.
#pragma once

#include "model/DateTime.h"
#include "model/Reminder.h"

#include <chrono>
#include <cstddef>
#include <exception>
#include <filesystem>
#include <string>

namespace nudgeon {

inline constexpr int DataFileSignature = 666;
inline constexpr double DataFileVersion = 2.0;

// Writes both lists, passing over empty slots. The data goes to a new file beside the old one
// that replaces it only when complete and on the disk, so that any failure - EFCreateError
// ("Cannot create file " and the path) or EWriteError ("Stream write error"), each with the
// system's cause - leaves the old file byte for byte as it was. A file that this run could not
// read, or whose damaged bytes could not be copied aside, is not replaced (EFCreateError).
void SaveToDisk(const std::filesystem::path& file, const ReminderList& oneTime,
                const ReminderList& repeating);

// What a load found out about the data file.
struct DataFileLoad {
    enum class Result {
        NoFile,     // none there: empty lists
        Clean,      // read to its last byte, every record whole
        Damaged,    // read in part: what could be read is in the lists
        Unreadable, // not read at all (permissions, an I/O error, not a regular file)
    };
    Result result = Result::NoFile;
    // Unreadable: the cause the system gave. Damaged: why no copy could be kept, if none was.
    std::string cause;
    // Damaged: where the file's original bytes are kept; empty when no whole copy could be made.
    std::filesystem::path copy;
    // The reminders read into the lists.
    std::size_t oneTimeRead = 0;
    std::size_t repeatingRead = 0;
    // The reader's error that ended a damaged load (EPropertyError or EReadError), if any.
    std::exception_ptr error;
};

// Sets lastDate to Today() before anything else, empties both lists and fills them from the
// file: one-time reminders get their status worked out (UpdateStatus), repeating reminders
// their next firing from an AlarmTime of 0 (UpdateNextOccurrence). Throws nothing of its own.
// - No file: the lists stay empty.
// - A wrong value inside a record ends that record quietly; the reminder keeps the values read
//   so far and reading goes on with the next value.
// - Damage ends the reading: a bad header or list marker, the end of the data at one, a byte
//   that is no tag where a value must begin, or a record whose first value is no integer. Bytes
//   after the repeating list are damage too. The reminders read so far stay in the lists.
// - A file that cannot be read at all (or is not a regular file) leaves the lists empty.
// A damaged file is first copied aside (KeepDamagedCopy), since the next save would replace it
// with what could be read. While a file could not be read, or no whole copy of it could be
// kept, SaveToDisk refuses to replace it; a later load that reads it (or keeps its copy) lifts
// that.
DataFileLoad LoadDataFile(const std::filesystem::path& file, ReminderList& oneTime,
                          ReminderList& repeating, TDateTime& lastDate);

// LoadDataFile, raising the reader's error that ended a damaged load (EPropertyError,
// EReadError) or EFOpenError, with the system's cause, for a file that could not be read.
void LoadFromDisk(const std::filesystem::path& file, ReminderList& oneTime, ReminderList& repeating,
                  TDateTime& lastDate);

// Whether saves refuse to replace the file, and why (empty when they do not).
std::string SaveRefusal(const std::filesystem::path& file);

// What the user must be told about a load: which file, what happened, where its copy is and
// what they can do; empty after a clean load or without a file.
std::string LoadProblemMessage(const std::filesystem::path& file, const DataFileLoad& load);

// A save that was cut off (the program killed, the power gone) leaves its unfinished new file
// "<file>.new-..." behind. Each successful save removes those older than AbandonedSaveAge:
// no save takes that long, so none of them can still be in progress. At start, while this
// copy of the program holds the folder, every one of them is abandoned (olderThan zero).
inline constexpr std::chrono::minutes AbandonedSaveAge{10};
void RemoveAbandonedSaves(const std::filesystem::path& file,
                          std::chrono::seconds olderThan = AbandonedSaveAge);

// The same on DataFilePath().
void SaveToDisk(const ReminderList& oneTime, const ReminderList& repeating);
void LoadFromDisk(ReminderList& oneTime, ReminderList& repeating, TDateTime& lastDate);

// Copies the file to "<file>.damaged", or "<file>.damaged.2", ".3" ... when that is taken by
// another file; a copy with the same contents is not made twice. The copy gets its name only
// once it is whole on the disk and its bytes have been compared with the file's. Returns the
// copy's path, or an empty path when no copy could be made (and the cause in *cause).
std::filesystem::path KeepDamagedCopy(const std::filesystem::path& file,
                                      std::string* cause = nullptr);

} // namespace nudgeon
