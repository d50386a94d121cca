// The dialog that asks where to save: a folder list and a name field. It only lists folders
// and stats their entries, never opens a file to look at it, and remembers nothing.
#pragma once

#include <QDialog>
#include <QDir>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace ui {

class SaveChooser : public QDialog {
  public:
    // filter: "GTFS (*.zip)"; the patterns in parentheses choose the files listed beside the
    // folders. suggested: the offered path; its folder is shown first (home when it is gone).
    SaveChooser(const QString& caption, const QString& suggested, const QString& filter,
                QWidget* parent = nullptr);

    QString folder() const { return folder_.absolutePath(); }
    void setFolder(const QString& path);
    // The list as shown: "../" first when there is a parent, then folders ("name/"), then the
    // files that match the filter.
    QStringList entries() const;
    // An entry chosen from the list: a folder is entered, a file's name goes to the name field.
    void chooseEntry(const QString& entry);
    QString name() const;
    void setName(const QString& name);

    // The 保存 button: a name that is a folder enters it; a target that may not be written is
    // refused with its reason below the field; an existing file is replaced only when the
    // button is pressed again for it. True when the dialog has accepted.
    bool trySave();
    QString problem() const;
    // The path chosen, once accepted.
    QString chosenPath() const { return chosen_; }

  private:
    void refresh();
    QString pathOfName() const;

    QDir folder_;
    QStringList patterns_;
    QLabel* folderLabel_;
    QListWidget* list_;
    QLineEdit* name_;
    QLabel* problem_;
    QString confirmedReplace_;
    QString chosen_;
};

} // namespace ui
