/*
 * Passes notices to the installed Notifier and drops them silently when there is none.
 */
#include "store/util/notifier.h"

namespace lyro {

Notifier* CurrentNotifier() {
    return InstalledPort<Notifier>();
}
void Notify(NoticeKind kind, const std::string& text) {
    if (Notifier* n = CurrentNotifier()) n->Notify(kind, text);
}
void NotifyFiles(NoticeKind kind, const std::string& text, const std::vector<std::string>& files) {
    if (Notifier* n = CurrentNotifier()) n->NotifyFiles(kind, text, files);
}

std::string TextWithFiles(const std::string& text, const std::vector<std::string>& files) {
    std::string whole = text;
    // Only the original text is searched: a file already named there is not repeated, the others
    // are each added on a new line.
    for (const std::string& file : files)
        if (text.find(file) == std::string::npos) whole += "\n" + file;
    return whole;
}

}  // namespace lyro
