/*
 * Runs a search window made of a query line and a match list. Every change of the line reruns
 * refresh(). refresh() either lists one clock-setting line for a typed date and time or ranks
 * candidates through findMatches. choose() hides the window and hands the picked moment or
 * candidate to its callback. listed_ maps list lines to candidate indices, so the list and listed_
 * are always rebuilt together.
 */
#include "search/searchbox.h"

#include <algorithm>

namespace search {

using formats::Twips;

const QString SearchBox::kNothingFound = QStringLiteral("該当なし");

SearchBox::SearchBox(ui::Platform& platform, std::vector<Candidate> candidates,
                     std::function<void(const Candidate&)> onChoose)
    : window(platform, QStringLiteral("検索")), platform_(platform),
      candidates_(std::move(candidates)), onChoose_(std::move(onChoose))
{
    const int tx = platform.twipsPerPixelX();
    const int ty = platform.twipsPerPixelY();
    const int width = 380;
    // The window sits 30 pixels in from the screen's right edge, never left of 0: on a 1024-pixel
    // screen, left is 1024 − 380 − 30 = 614.
    const int left = std::max(0, platform.screenWidthPixels() - width - 30);
    window.setPlace(Twips(double(left) * tx), Twips(80.0 * ty), Twips(double(width) * tx),
                    Twips(360.0 * ty));
    window.hideOnEscapeOrClose();
    const ui::NamedFont font{QStringLiteral("ＭＳ ゴシック"), 11, false};
    query.setFont(font);
    matches.setFont(font);
    query.setPlace(Twips(6.0 * tx), Twips(6.0 * ty), Twips(double(width - 12) * tx),
                   Twips(28.0 * ty));
    matches.setPlace(Twips(6.0 * tx), Twips(40.0 * ty), Twips(double(width - 12) * tx),
                     Twips(280.0 * ty));
    query.show();
    matches.show();
    query.onChange = [this] { refresh(); };
    query.onEnter = [this] { choose(); };
    // Arrows move the highlight by step, kept within the list; an empty list ignores them.
    query.onArrow = [this](int step) {
        if (matches.count() > 0)
            matches.setListIndex(std::clamp(matches.listIndex() + step, 0, matches.count() - 1));
    };
    matches.onClick = [this] { choose(matches.listIndex()); };
}

void SearchBox::open()
{
    window.show();
    query.takeFocus();
}

namespace {
QString momentLine(const timetable::TypedMoment& m)
{
    QString at;
    if (m.date)
        at = QStringLiteral("%1/%2").arg(m.date->month()).arg(m.date->day());
    // The date part is an unpadded month/day and the time part a zero-padded hour:minute, joined
    // by a space when both exist: month 8, day 15 and minute 1050 give 8/15 17:30.
    if (m.minuteOfDay)
        at += (at.isEmpty() ? QString() : QStringLiteral(" ")) +
              QStringLiteral("%1:%2")
                  .arg(*m.minuteOfDay / 60, 2, 10, QLatin1Char('0'))
                  .arg(*m.minuteOfDay % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("疑似時計を %1 に合わせる").arg(at);
}
} // namespace

void SearchBox::refresh()
{
    // A typed moment is only looked for when onMoment is set; otherwise every query is a name
    // search.
    moment_ = onMoment ? timetable::parseTypedMoment(query.text()) : std::nullopt;
    matches.clear();
    if (moment_) {
        listed_.clear();
        matches.addItem(momentLine(*moment_));
        matches.setListIndex(0);
        return;
    }
    listed_ = findMatches(candidates_, query.text());
    for (int i : listed_) {
        const Candidate& c = candidates_[std::size_t(i)];
        matches.addItem(dayNote ? c.shown + dayNote(c) : c.shown);
    }
    // kNothingFound gets no entry in listed_, so choose() on it finds its index past listed_ and
    // does nothing; a query that folds to nothing lists no line at all.
    if (!listed_.empty())
        matches.setListIndex(0);
    else if (!fold(query.text()).isEmpty())
        matches.addItem(kNothingFound); // a line to read, not to choose
}

void SearchBox::choose(int listIndex)
{
    if (moment_) {
        const timetable::TypedMoment moment = *moment_;
        window.hide();
        onMoment(moment);
        return;
    }
    if (listIndex < 0)
        listIndex = std::max(0, matches.listIndex());
    if (listIndex >= int(listed_.size()))
        return;
    const Candidate chosen = candidates_[std::size_t(listed_[std::size_t(listIndex)])];
    window.hide();
    if (onChoose_)
        onChoose_(chosen);
}

} // namespace search
