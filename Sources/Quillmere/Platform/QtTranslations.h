// Qt's own texts (file panels, message boxes, standard buttons) in the interface's language:
// Qt's Chinese translations, installed from the system's Qt translation folder. Main thread,
// after the application object exists.
#pragma once

class QTranslator;

namespace Quillmere {

// Installs Qt's Chinese catalogue into the application, which owns it; none when it is not
// installed (Qt's texts then stay English).
QTranslator* installQtTranslations();

}  // namespace Quillmere
