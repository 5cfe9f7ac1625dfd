// The one owner of the program's data file: every load and every save of both lists goes
// through it, whoever asks (the tick, the commands, the close).
#pragma once

#include "store/ReminderStorage.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace nudgeon {

class DataFileStore : public ReminderStorage {
public:
    // tellProblem shows the user what went wrong with a load (an unreadable or damaged file);
    // each problem is told once, not again at every reload of the day.
    DataFileStore(std::filesystem::path file, std::function<void(const std::string&)> tellProblem);

    const std::filesystem::path& Path() const { return file_; }
    // Removes what interrupted saves left beside the file; only while no other copy of the
    // program uses the folder.
    void RemoveAbandonedSaves();
    // Why saves may not replace the file in this run (it could not be read, or no whole copy
    // of its damage was kept); empty when they may.
    std::string SaveRefusal() const;

    void LoadFromDisk(ReminderList& oneTime, ReminderList& repeating) override;
    void SaveToDisk(const ReminderList& oneTime, const ReminderList& repeating) override;
    // Keeps the moment in the file beside the data file (LastSeen.h).
    void NoteRunning(TDateTime now) override;
    // Called after each save that reached the file.
    std::function<void()> Saved;
    // The last moment the previous run noted, as it was when this run began.
    std::optional<TDateTime> LastSeenBeforeStart() const { return lastSeenBeforeStart_; }

private:
    std::filesystem::path file_;
    std::function<void(const std::string&)> tellProblem_;
    std::string problemTold_;
    std::optional<TDateTime> lastSeenBeforeStart_;
};

} // namespace nudgeon
