// Loading, saving and keeping a damaged file aside share the piecewise file helpers and the
// table of refused saves, which must stay private to this file: hence its length.
#include "store/DataFile.h"

#include "store/PlatformFiles.h"
#include "store/ProgramDir.h"
#include "store/StoreErrors.h"
#include "store/ValueStream.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace nudgeon {

namespace {

constexpr int MaxDamagedCopies = 1000;
// The data file is read and written in pieces of this size: a long list takes few system calls.
constexpr std::size_t FilePieceSize = 64 * 1024;

// Gathers the value writer's small pieces into large writes to the file.
class GatheringSink : public ByteSink {
public:
    explicit GatheringSink(ByteSink& file) : file_(file) { pending_.reserve(FilePieceSize); }

    void Write(const std::uint8_t* data, std::size_t size) override
    {
        pending_.insert(pending_.end(), data, data + size);
        if (pending_.size() >= FilePieceSize)
            Flush();
    }

    void Flush()
    {
        if (!pending_.empty())
            file_.Write(pending_.data(), pending_.size());
        pending_.clear();
    }

private:
    ByteSink& file_;
    std::vector<std::uint8_t> pending_;
};

void WriteList(TValueWriter& writer, const ReminderList& list)
{
    writer.BeginList();
    for (const auto& reminder : list) {
        if (reminder)
            reminder->SaveTo(writer);
    }
    writer.EndList();
}

void ReadHeader(TValueReader& reader)
{
    // Neither value is checked: any signature and version are accepted.
    reader.ExpectListBegin();
    reader.GetInteger();
    reader.GetFloat();
    reader.ExpectListEnd();
}

// Reads one list; finish runs on each reminder after its record. Returns whether every record
// read cleanly. A record must begin with an integer: anything else there is damage, not a
// record, and so is a byte that is no tag where any value must begin - reading past either
// would make one empty reminder of every byte that follows.
template <typename Finish> bool ReadList(TValueReader& reader, ReminderList& list, Finish finish)
{
    bool clean = true;
    reader.ExpectListBegin();
    while (!reader.AtListEnd()) {
        if (!IsIntegerTag(reader.PeekTag()))
            throw EPropertyError();
        list.push_back(TReminder::Create());
        TReminder& reminder = *list.back();
        try {
            reminder.LoadFrom(reader);
        } catch (const EUnknownTagError&) {
            finish(reminder);
            throw;
        } catch (const EFileReadError&) {
            throw;
        } catch (const EPropertyError&) {
            clean = false;
        } catch (const EReadError&) {
            clean = false;
        }
        finish(reminder);
    }
    reader.ExpectListEnd();
    return clean;
}

bool ReadLists(TValueReader& reader, ReminderList& oneTime, ReminderList& repeating)
{
    ReadHeader(reader);
    const bool oneTimeClean =
        ReadList(reader, oneTime, [](TReminder& reminder) { reminder.UpdateStatus(); });
    const bool repeatingClean = ReadList(
        reader, repeating, [](TReminder& reminder) { reminder.UpdateNextOccurrenceAfresh(); });
    // Nothing follows the repeating list in a file the program wrote: bytes there are
    // reminders the reader did not see (a list end mark where a record should begin).
    return oneTimeClean && repeatingClean && reader.AtEndOfData();
}

// The data file's bytes for the value reader, telling a refusal of the system apart from the
// end of the data.
class FileSource : public ByteSource {
public:
    explicit FileSource(std::istream& stream) : stream_(stream) {}
    std::size_t Read(std::uint8_t* data, std::size_t size) override
    {
        stream_.read(reinterpret_cast<char*>(data), static_cast<std::streamsize>(size));
        if (stream_.bad())
            throw EFileReadError(LastSystemError());
        return static_cast<std::size_t>(stream_.gcount());
    }

private:
    std::istream& stream_;
};

// Opens the file for reading in large pieces; throws EFOpenError with the system's cause.
class InputFile {
public:
    explicit InputFile(const std::filesystem::path& file) : buffer_(FilePieceSize)
    {
        stream_.rdbuf()->pubsetbuf(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        stream_.open(file, std::ios::binary);
        if (!stream_)
            throw EFOpenError(file.string(), LastSystemError());
    }
    std::istream& Stream() { return stream_; }

private:
    std::vector<char> buffer_;
    std::ifstream stream_;
};

// Whether both files hold the same bytes; false when either cannot be read to its end.
bool SameBytes(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code error;
    const auto sizeA = std::filesystem::file_size(a, error);
    if (error)
        return false;
    const auto sizeB = std::filesystem::file_size(b, error);
    if (error || sizeA != sizeB)
        return false;
    try {
        InputFile inA(a);
        InputFile inB(b);
        std::vector<char> pieceA(FilePieceSize);
        std::vector<char> pieceB(FilePieceSize);
        for (;;) {
            inA.Stream().read(pieceA.data(), static_cast<std::streamsize>(pieceA.size()));
            inB.Stream().read(pieceB.data(), static_cast<std::streamsize>(pieceB.size()));
            const auto countA = inA.Stream().gcount();
            if (inA.Stream().bad() || inB.Stream().bad() || countA != inB.Stream().gcount())
                return false;
            if (countA == 0)
                return true;
            if (!std::equal(pieceA.begin(), pieceA.begin() + countA, pieceB.begin()))
                return false;
        }
    } catch (const EFOpenError&) {
        return false;
    }
}

// Writes a copy of the file under the name copy, whole or not at all; throws with the cause.
void CopyWhole(const std::filesystem::path& file, const std::filesystem::path& copy)
{
    InputFile in(file);
    {
        ReplacingFile out(copy, file);
        std::vector<char> piece(FilePieceSize);
        for (;;) {
            in.Stream().read(piece.data(), static_cast<std::streamsize>(piece.size()));
            if (in.Stream().bad())
                throw EFileReadError(LastSystemError());
            const auto count = in.Stream().gcount();
            if (count == 0)
                break;
            out.Write(reinterpret_cast<const std::uint8_t*>(piece.data()),
                      static_cast<std::size_t>(count));
        }
        out.Commit();
    }
    // What the disk gives back is what counts, not what was handed to it.
    if (!SameBytes(file, copy)) {
        std::error_code ignored;
        std::filesystem::remove(copy, ignored);
        throw std::runtime_error("the copy does not match the file");
    }
}

std::filesystem::path DamagedCopyName(const std::filesystem::path& file, int number)
{
    std::filesystem::path name = file;
    name += ".damaged";
    if (number > 1)
        name += "." + std::to_string(number);
    return name;
}

// The files that saves may not replace in this run, by their real path, with the reason.
class SaveRefusals {
public:
    void Refuse(const std::filesystem::path& file, std::string reason)
    {
        const std::lock_guard lock(mutex_);
        refused_[Key(file)] = std::move(reason);
    }
    void Allow(const std::filesystem::path& file)
    {
        const std::lock_guard lock(mutex_);
        refused_.erase(Key(file));
    }
    std::string Reason(const std::filesystem::path& file) const
    {
        const std::lock_guard lock(mutex_);
        const auto found = refused_.find(Key(file));
        return found == refused_.end() ? std::string() : found->second;
    }

private:
    static std::string Key(const std::filesystem::path& file)
    {
        std::error_code error;
        auto real = std::filesystem::weakly_canonical(file, error);
        return (error ? std::filesystem::absolute(file, error) : real).string();
    }

    mutable std::mutex mutex_;
    std::map<std::string, std::string> refused_;
};

SaveRefusals& Refusals()
{
    static SaveRefusals refusals;
    return refusals;
}

// The reason a save gives when the damaged file's copy is still missing.
constexpr std::string_view NoCopyReason = "no whole copy of the damaged file could be kept";

} // namespace

void RemoveAbandonedSaves(const std::filesystem::path& file, std::chrono::seconds olderThan)
{
    // Tidying up is a courtesy: it must never turn a save that succeeded into a failure.
    try {
        const std::u8string prefix = file.filename().u8string() + u8".new-";
        const auto cutOff = std::filesystem::file_time_type::clock::now() - olderThan;
        const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
        std::error_code error;
        for (auto entry = std::filesystem::directory_iterator(folder, error);
             !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
            std::error_code ignored;
            if (entry->path().filename().u8string().starts_with(prefix) &&
                entry->is_regular_file(ignored) && entry->last_write_time(ignored) <= cutOff)
                std::filesystem::remove(entry->path(), ignored);
        }
    } catch (const std::exception&) {
    }
}

void SaveToDisk(const std::filesystem::path& file, const ReminderList& oneTime,
                const ReminderList& repeating)
{
    if (std::string reason = Refusals().Reason(file); !reason.empty()) {
        // The copy may have failed for want of room that is there now.
        std::string cause;
        if (reason != NoCopyReason || KeepDamagedCopy(file, &cause).empty())
            throw EFCreateError(file.string(), reason);
        Refusals().Allow(file);
    }
    ReplacingFile out(file);
    GatheringSink gathered(out);
    TValueWriter writer(gathered);
    writer.BeginList();
    writer.PutInteger(DataFileSignature);
    writer.PutFloat(DataFileVersion);
    writer.EndList();
    WriteList(writer, oneTime);
    WriteList(writer, repeating);
    writer.Flush();
    gathered.Flush();
    out.Commit();
    RemoveAbandonedSaves(file);
}

DataFileLoad LoadDataFile(const std::filesystem::path& file, ReminderList& oneTime,
                          ReminderList& repeating, TDateTime& lastDate)
{
    lastDate = Today();
    oneTime.clear();
    repeating.clear();
    DataFileLoad load;
    const auto unreadable = [&](std::string cause) {
        oneTime.clear();
        repeating.clear();
        load.result = DataFileLoad::Result::Unreadable;
        load.cause = std::move(cause);
        load.error = std::make_exception_ptr(EFOpenError(file.string(), load.cause));
        Refusals().Refuse(file, "it could not be read (" + load.cause + ")");
        return load;
    };
    const FileStanding standing = StandingOf(file);
    if (standing.Missing) {
        Refusals().Allow(file);
        return load;
    }
    if (!standing.Problem.empty())
        return unreadable(standing.Problem);
    bool clean = false;
    try {
        InputFile in(file);
        FileSource source(in.Stream());
        TValueReader reader(source);
        try {
            clean = ReadLists(reader, oneTime, repeating);
        } catch (const EFileReadError&) {
            throw;
        } catch (const EPropertyError&) {
            load.error = std::current_exception();
        } catch (const EReadError&) {
            load.error = std::current_exception();
        }
    } catch (const EFOpenError& failure) {
        return unreadable(failure.Cause());
    } catch (const EFileReadError& failure) {
        return unreadable(failure.Cause());
    }
    load.oneTimeRead = oneTime.size();
    load.repeatingRead = repeating.size();
    if (clean) {
        load.result = DataFileLoad::Result::Clean;
        Refusals().Allow(file);
        return load;
    }
    load.result = DataFileLoad::Result::Damaged;
    load.copy = KeepDamagedCopy(file, &load.cause);
    if (load.copy.empty())
        Refusals().Refuse(file, std::string(NoCopyReason));
    else
        Refusals().Allow(file);
    return load;
}

void LoadFromDisk(const std::filesystem::path& file, ReminderList& oneTime, ReminderList& repeating,
                  TDateTime& lastDate)
{
    const DataFileLoad load = LoadDataFile(file, oneTime, repeating, lastDate);
    if (load.error)
        std::rethrow_exception(load.error);
}

std::string SaveRefusal(const std::filesystem::path& file)
{
    return Refusals().Reason(file);
}

std::string LoadProblemMessage(const std::filesystem::path& file, const DataFileLoad& load)
{
    const std::string path = file.string();
    switch (load.result) {
    case DataFileLoad::Result::NoFile:
    case DataFileLoad::Result::Clean:
        return {};
    case DataFileLoad::Result::Unreadable:
        return "Cannot open file " + path + ": " + load.cause +
               ".\n\nNo reminders could be read from it, and Nudgeon will not save over it, so "
               "the reminders it holds are not lost. Make it a file you may read and start "
               "Nudgeon again. To start anew with no reminders, move the file elsewhere first.";
    case DataFileLoad::Result::Damaged:
        break;
    }
    std::string text = "The data file " + path + " is damaged. " +
                       std::to_string(load.oneTimeRead) + " one-time and " +
                       std::to_string(load.repeatingRead) +
                       " repeating reminders could be read from it; the rest may be lost.";
    if (!load.copy.empty())
        return text + "\n\nIts original contents are kept in " + load.copy.string() + ".";
    return text + "\n\nNo copy of it could be kept (" + load.cause +
           "), so Nudgeon will not save over it until one can be made. Make room on the disk, "
           "or copy the file elsewhere yourself.";
}

void SaveToDisk(const ReminderList& oneTime, const ReminderList& repeating)
{
    SaveToDisk(DataFilePath(), oneTime, repeating);
}

void LoadFromDisk(ReminderList& oneTime, ReminderList& repeating, TDateTime& lastDate)
{
    LoadFromDisk(DataFilePath(), oneTime, repeating, lastDate);
}

std::filesystem::path KeepDamagedCopy(const std::filesystem::path& file, std::string* cause)
{
    for (int number = 1; number <= MaxDamagedCopies; ++number) {
        const std::filesystem::path copy = DamagedCopyName(file, number);
        std::error_code error;
        if (std::filesystem::exists(copy, error) || std::filesystem::is_symlink(copy, error)) {
            if (SameBytes(file, copy))
                return copy;
            continue;
        }
        try {
            CopyWhole(file, copy);
            return copy;
        } catch (const std::exception& failure) {
            if (cause != nullptr)
                *cause = failure.what();
            return {};
        }
    }
    if (cause != nullptr)
        *cause = "every name for a copy is taken";
    return {};
}

} // namespace nudgeon
