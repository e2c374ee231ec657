#pragma once
// Warnings and messages from the lower layers, shown by the windows later. The notifier is a
// port (store/util/port.h): with none installed a notice goes nowhere and the default answer is
// taken.
#include <string>
#include <vector>

#include "store/util/port.h"

namespace lyro {

enum class NoticeKind { Information, Warning, Error };

// The text of a message that names files, where only text can be shown: the text, then each
// of the files that the text does not contain, one a line ("\n").
std::string TextWithFiles(const std::string& text, const std::vector<std::string>& files);

class Notifier {
  public:
    virtual ~Notifier() = default;
    virtual void Notify(NoticeKind kind, const std::string& text) = 0;
    // A notice that names files: a box shows each whole on one line, where the text names it,
    // else on a line of its own after the text (a list of files is passed apart from the text,
    // never guessed from it). A notifier without its own way is told TextWithFiles.
    virtual void NotifyFiles(NoticeKind kind, const std::string& text,
                             const std::vector<std::string>& files) {
        Notify(kind, TextWithFiles(text, files));
    }
};

Notifier* CurrentNotifier();
void Notify(NoticeKind kind, const std::string& text);
void NotifyFiles(NoticeKind kind, const std::string& text, const std::vector<std::string>& files);

// Installs a notifier for the lifetime of the object and puts the previous one back.
using ScopedNotifier = ScopedPort<Notifier>;

}  // namespace lyro
