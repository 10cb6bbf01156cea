// Quorvantis: the program starts in the folder it is started from, which holds all its files.
#include "app/ui/QuorvantisApp.h"
#include "infocentre/ui/HtmlCtrl.h"
#include "platform/MemoryHints.h"

#include <csignal>

int main(int argc, char** argv)
{
    // A file-size limit then fails the write, as a full disk does, and the save that met it keeps the
    // previous file and says so; by default the signal would end the program in the middle of it.
    std::signal(SIGXFSZ, SIG_IGN);
    qv::SetUpProgramHeap();
    qv::PrepareHtmlEngine();
    qv::CQuorvantisApp app(argc, argv);
    return app.Run();
}
