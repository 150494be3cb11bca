#pragma once
// The ombrel program: options, the single-instance lock, the receiver's port (a real one
// or a simulator), the browser front-end, and the application object on this thread.
namespace app {

int RunOmbrelProgram(int argc, char** argv);

}  // namespace app
