#include "sync/SyncEngine.h"

#include "calendar/CalendarExport.h"
#include "calendar/CalendarImport.h"
#include "calendar/CalendarSyntax.h"
#include "store/ReminderUids.h"

#include <QElapsedTimer>
#include <QSet>
#include <map>
#include <optional>

namespace nudgeon {
namespace {

using Locals = std::map<QString, const TReminder*>;

Locals ByUid(const ReminderList& oneTime, const ReminderList& repeating);

// Stamps each entry whose reminder changed here since the last agreement with the time it was
// first seen changed; true when any was stamped.
bool NoteChanges(SyncState& state, const Locals& locals, TDateTime now)
{
    bool noted = false;
    for (const auto& [uid, reminder] : locals) {
        const auto entry = state.Entries.find(uid);
        if (entry != state.Entries.end() && entry->ChangedAt == 0 &&
            entry->Hash != ReminderHash(*reminder)) {
            entry->ChangedAt = now;
            noted = true;
        }
    }
    return noted;
}

Locals ByUid(const ReminderList& oneTime, const ReminderList& repeating)
{
    Locals locals;
    for (const ReminderList* list : {&oneTime, &repeating})
        for (const auto& reminder : *list)
            if (reminder && !reminder->Uid.empty())
                locals.emplace(QString::fromStdString(reminder->Uid), reminder.get());
    return locals;
}

QByteArray BodyOf(const TReminder& reminder, TDateTime now)
{
    ReminderList oneTime;
    ReminderList repeating;
    (reminder.Kind == rkRepeating ? repeating : oneTime).push_back(reminder.Clone());
    return QByteArray::fromStdString(ExportCalendar(oneTime, repeating, now));
}

// The href of a reminder's event: its UID made safe for a path, so the same reminder always
// lands on the same resource and a repeated PUT cannot make a second one.
QString HrefFor(const QUrl& calendar, const QString& uid)
{
    QString name;
    for (const QChar c : uid)
        name += (c.isLetterOrNumber() && c.unicode() < 128) || c == '-' || c == '_' || c == '.'
                    ? c
                    : QChar('_');
    QString path = calendar.path();
    if (!path.endsWith('/'))
        path += '/';
    return path + name + ".ics";
}

// The event a resource holds, as a reminder; nothing for one that holds none Nudgeon reads.
struct RemoteEvent {
    std::unique_ptr<TReminder> Reminder;
    TDateTime LastModified = 0;
};
std::optional<RemoteEvent> EventOf(const QByteArray& body, TDateTime now)
{
    try {
        std::vector<ImportItem> items = ReadCalendar(body.toStdString(), now);
        for (ImportItem& item : items)
            if (item.Reminder)
                return RemoteEvent{std::move(item.Reminder), item.LastModified};
    } catch (const CalendarError&) {
        // Another program's event Nudgeon cannot read stays on the server untouched.
    }
    return std::nullopt;
}

std::unique_ptr<TReminder> ConflictCopy(const TReminder& reminder)
{
    auto copy = reminder.Clone();
    copy->Uid = NewUid();
    copy->Id = 0;
    copy->Description += ConflictMark;
    return copy;
}

class Sync {
public:
    Sync(const ReminderList& oneTime, const ReminderList& repeating, SyncState& state,
         const std::filesystem::path& stateFile, CalDavClient& client, TDateTime now)
        : locals_(ByUid(oneTime, repeating)), state_(state), stateFile_(stateFile), client_(client),
          now_(now)
    {}

    SyncPlan Run(const QString& account);

private:
    void NoteLocalChanges();
    QMap<QString, QString> ServerEtags();
    void TakeDown(const QMap<QString, QString>& etags, const QSet<QString>& removed);
    void Settle(const QString& href, const QString& etag, RemoteEvent remote);
    void PutUp();
    void DeleteUp();
    void Plan(const QString& uid, std::unique_ptr<TReminder> reminder, SyncEntry entry);
    // A conflict's losing version, added here as a reminder of its own.
    void KeepAside(std::unique_ptr<TReminder> copy)
    {
        const QString uid = QString::fromStdString(copy->Uid);
        plan_.Changes.push_back({uid, {}, std::move(copy), {}});
    }
    // What landed is written down at most once a second (and at the end): writing the whole
    // state after each of thousands of requests would cost more than the requests. An upload
    // whose note was lost is recognised as the same version by the next sync.
    void Save(bool now = false)
    {
        if (!now && lastSave_.isValid() && lastSave_.elapsed() < SaveEveryMs)
            return;
        WriteSyncState(stateFile_, state_);
        lastSave_.start();
    }

    Locals locals_;
    SyncState& state_;
    const std::filesystem::path& stateFile_;
    CalDavClient& client_;
    TDateTime now_;
    QUrl calendar_;
    SyncPlan plan_;
    // UIDs settled by what came down; they go up no more this time.
    QSet<QString> settled_;
    QElapsedTimer lastSave_;
    static constexpr qint64 SaveEveryMs = 1000;
};

SyncPlan Sync::Run(const QString& account)
{
    if (state_.Account != account || state_.Calendar.isEmpty()) {
        state_ = SyncState{account, client_.FindOrMakeCalendar().toString(), {}, {}};
        Save(true);
    }
    calendar_ = QUrl(state_.Calendar);
    plan_.Calendar = state_.Calendar;
    NoteLocalChanges();
    QSet<QString> removed;
    const QMap<QString, QString> etags = ServerEtags();
    for (auto it = state_.Entries.begin(); it != state_.Entries.end(); ++it)
        if (!etags.contains(it->Href))
            removed.insert(it.key());
    TakeDown(etags, removed);
    PutUp();
    DeleteUp();
    Save(true);
    plan_.Requests = client_.Requests();
    return std::move(plan_);
}

void Sync::NoteLocalChanges()
{
    if (NoteChanges(state_, locals_, now_))
        Save();
}

// Every event's ETag on the server: from the last listing and what changed since, where the
// server keeps sync tokens (one small request when nothing changed), or a whole listing.
QMap<QString, QString> Sync::ServerEtags()
{
    QMap<QString, QString> etags;
    if (!state_.Token.isEmpty()) {
        if (const auto changes = client_.ChangesSince(calendar_, state_.Token)) {
            for (const SyncEntry& entry : state_.Entries)
                etags.insert(entry.Href, entry.Etag);
            for (const QString& href : changes->Removed)
                etags.remove(href);
            etags.insert(changes->Changed);
            state_.Token = changes->Token;
            return etags;
        }
    }
    // The token is taken before the listing: what changes after it is seen next time.
    const auto start = client_.ChangesSince(calendar_, QString());
    state_.Token = start ? start->Token : QString();
    return client_.Etags(calendar_);
}

void Sync::TakeDown(const QMap<QString, QString>& etags, const QSet<QString>& removed)
{
    QMap<QString, QString> known;
    for (auto it = state_.Entries.begin(); it != state_.Entries.end(); ++it)
        known.insert(it->Href, it->Etag);
    QStringList changed;
    for (auto it = etags.begin(); it != etags.end(); ++it)
        if (!known.contains(it.key()) || known.value(it.key()) != it.value())
            changed << it.key();
    const QMap<QString, CalDavClient::Resource> bodies = client_.Fetch(calendar_, changed);
    for (auto it = bodies.begin(); it != bodies.end(); ++it)
        if (std::optional<RemoteEvent> remote = EventOf(it->Body, now_))
            Settle(it.key(), it->Etag, std::move(*remote));
    for (const QString& uid : removed) {
        if (settled_.contains(uid))
            continue;
        const SyncEntry entry = state_.Entries.value(uid);
        const auto local = locals_.find(uid);
        if (local == locals_.end() || ReminderHash(*local->second) == entry.Hash) {
            // Deleted there and not changed here: it goes here too.
            settled_.insert(uid);
            if (local != locals_.end())
                ++plan_.Down;
            Plan(uid, nullptr, {});
        } else {
            // Changed here since: it stays, and goes up again as new.
            state_.Entries.remove(uid);
            Save();
        }
    }
}

void Sync::Settle(const QString& href, const QString& etag, RemoteEvent remote)
{
    const QString uid = QString::fromStdString(remote.Reminder->Uid);
    const auto stored = state_.Entries.find(uid);
    const auto local = locals_.find(uid);
    const QString remoteHash = ReminderHash(*remote.Reminder);
    settled_.insert(uid);
    if (local == locals_.end()) {
        // New there, or changed there after it was deleted here: the change is kept.
        ++plan_.Down;
        Plan(uid, std::move(remote.Reminder), {href, etag, remoteHash, 0});
        return;
    }
    const QString localHash = ReminderHash(*local->second);
    const bool changedHere = stored == state_.Entries.end() || stored->Hash != localHash;
    if (localHash == remoteHash) {
        // Both sides agree (a change made on both, or a sync cut short before its answer).
        state_.Entries.insert(uid, {href, etag, remoteHash, 0});
        Save();
        return;
    }
    if (!changedHere) {
        ++plan_.Down;
        Plan(uid, std::move(remote.Reminder), {href, etag, remoteHash, 0});
        return;
    }
    // Changed on both sides: the later change wins; the other is kept beside it.
    ++plan_.Conflicts;
    const TDateTime changedHereAt =
        stored != state_.Entries.end() && stored->ChangedAt != 0 ? stored->ChangedAt : now_;
    if (remote.LastModified > changedHereAt) {
        KeepAside(ConflictCopy(*local->second));
        ++plan_.Down;
        Plan(uid, std::move(remote.Reminder), {href, etag, remoteHash, 0});
    } else {
        KeepAside(ConflictCopy(*remote.Reminder));
        // The local version goes up over the server's, which is now known.
        state_.Entries.insert(uid, {href, etag, remoteHash, changedHereAt});
        settled_.remove(uid);
        Save();
    }
}

void Sync::Plan(const QString& uid, std::unique_ptr<TReminder> reminder, SyncEntry entry)
{
    const auto local = locals_.find(uid);
    plan_.Changes.push_back({uid, local != locals_.end() ? ReminderHash(*local->second) : QString(),
                             std::move(reminder), std::move(entry)});
}

void Sync::PutUp()
{
    for (const auto& [uid, reminder] : locals_) {
        if (settled_.contains(uid))
            continue;
        const QString hash = ReminderHash(*reminder);
        const auto stored = state_.Entries.find(uid);
        if (stored != state_.Entries.end() && stored->Hash == hash)
            continue;
        const bool isNew = stored == state_.Entries.end();
        const QString href = isNew ? HrefFor(calendar_, uid) : stored->Href;
        const CalDavClient::PutResult put =
            client_.Put(href, BodyOf(*reminder, now_), isNew ? QString() : stored->Etag);
        if (put.Stored) {
            ++plan_.Up;
            state_.Entries.insert(uid, {href, put.Etag, hash, 0});
            Save();
            continue;
        }
        // The server's version differs from the one known: it may be this very version,
        // stored by a sync cut short before its answer; otherwise the next sync settles it.
        const auto bodies = client_.Fetch(calendar_, {href});
        if (bodies.contains(href))
            if (std::optional<RemoteEvent> remote = EventOf(bodies.value(href).Body, now_);
                remote && ReminderHash(*remote->Reminder) == hash) {
                state_.Entries.insert(uid, {href, bodies.value(href).Etag, hash, 0});
                Save();
            }
    }
}

void Sync::DeleteUp()
{
    const QStringList uids = state_.Entries.keys();
    for (const QString& uid : uids) {
        if (locals_.contains(uid) || settled_.contains(uid))
            continue;
        const SyncEntry entry = state_.Entries.value(uid);
        // Changed there since: the next sync brings the change back here instead.
        if (!client_.Delete(entry.Href, entry.Etag))
            continue;
        ++plan_.Up;
        state_.Entries.remove(uid);
        Save();
    }
}

std::optional<UidHolder> FindUid(const ReminderGridRows& oneTime, const ReminderGridRows& repeating,
                                 const std::string& uid)
{
    for (const auto& [list, rows] : {std::pair{ReminderListId::OneTime, &oneTime},
                                     std::pair{ReminderListId::Repeating, &repeating}})
        for (const auto& reminder : rows->Reminders())
            if (reminder && reminder->Uid == uid)
                return UidHolder{list, reminder.get()};
    return std::nullopt;
}

void ApplyChange(SyncPlan::Change& change, const std::optional<UidHolder>& holder,
                 ReminderCommands& commands)
{
    if (change.Reminder)
        PlaceReminder(commands, std::move(change.Reminder), holder);
    else if (holder)
        commands.Delete(holder->List,
                        commands.RowOf(holder->List, holder->Reminder, holder->Reminder->Id));
}

} // namespace

void ApplySyncPlan(SyncPlan& plan, SyncState& state, const std::filesystem::path& stateFile,
                   ReminderCommands& commands, const ReminderGridRows& oneTime,
                   const ReminderGridRows& repeating)
{
    commands.SaveOnceFor([&] {
        for (SyncPlan::Change& change : plan.Changes) {
            const std::optional<UidHolder> holder =
                FindUid(oneTime, repeating, change.Uid.toStdString());
            const QString current = holder ? ReminderHash(*holder->Reminder) : QString();
            // Changed or deleted here while the sync ran: this later change wins next time.
            if (current == change.ExpectedHash)
                ApplyChange(change, holder, commands);
            if (change.Entry.Href.isEmpty())
                state.Entries.remove(change.Uid);
            else
                state.Entries.insert(change.Uid, change.Entry);
        }
    });
    WriteSyncState(stateFile, state);
}

void NoteChangesForSync(const std::filesystem::path& stateFile, const ReminderList& oneTime,
                        const ReminderList& repeating, TDateTime now)
{
    std::error_code error;
    if (!std::filesystem::exists(stateFile, error))
        return;
    SyncState state = ReadSyncState(stateFile);
    if (NoteChanges(state, ByUid(oneTime, repeating), now))
        WriteSyncState(stateFile, state);
}

std::string SyncReportText(const SyncPlan& plan)
{
    const auto count = [](int n, const char* one, const char* many) {
        return n == 0 ? std::string("no ") + many : std::to_string(n) + " " + (n == 1 ? one : many);
    };
    return "Synced with " + plan.Calendar.toStdString() + ": " + std::to_string(plan.Up) + " up, " +
           std::to_string(plan.Down) + " down, " + count(plan.Conflicts, "conflict", "conflicts") +
           " (" + count(plan.Requests, "request", "requests") + ")\n";
}

SyncPlan SyncWithServer(const ReminderList& oneTime, const ReminderList& repeating,
                        SyncState& state, const std::filesystem::path& stateFile,
                        CalDavClient& client, const QString& account, TDateTime now)
{
    Sync sync(oneTime, repeating, state, stateFile, client, now);
    try {
        return sync.Run(account);
    } catch (const SyncError&) {
        // What landed before the failure is kept for the next sync.
        WriteSyncState(stateFile, state);
        throw;
    }
}

} // namespace nudgeon
