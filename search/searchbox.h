// The search box: a line to type into and the list of what matches, updated at every key.
#pragma once

#include "search/searchindex.h"
#include "timetable/season.h"
#include "ui/editbox.h"
#include "ui/listbox.h"
#include "ui/window.h"

#include <functional>

namespace search {

class SearchBox {
  public:
    // onChoose acts on the chosen candidate; the box hides first.
    SearchBox(ui::Platform& platform, std::vector<Candidate> candidates,
              std::function<void(const Candidate&)> onChoose);

    // The list's one line when nothing matches.
    static const QString kNothingFound;

    ui::Window window;
    ui::EditBox query{window.platformRef(), &window};
    ui::ListBox matches{window.platformRef(), &window};

    // Shows the box with the cursor in the line, the last query selected.
    void open();
    // Lists the matches of the line's text.
    void refresh();
    // Chooses a listed match; -1 takes the highlighted one, or the first.
    void choose(int listIndex = -1);

    // A typed date and time ("8/15", "17:30", "8/15 17:30") lists one line that moves the
    // clock there when chosen.
    std::function<void(const timetable::TypedMoment&)> onMoment;
    // What a train's line adds on the program's date, such as that it does not run then.
    std::function<QString(const Candidate&)> dayNote;

    const std::vector<Candidate>& candidates() const { return candidates_; }
    const std::vector<int>& listed() const { return listed_; }

  private:
    ui::Platform& platform_;
    std::vector<Candidate> candidates_;
    std::vector<int> listed_;
    std::optional<timetable::TypedMoment> moment_;
    std::function<void(const Candidate&)> onChoose_;
};

} // namespace search
