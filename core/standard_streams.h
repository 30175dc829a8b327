// Standard input, output and error as the process found them.
#pragma once

namespace ziwei {

// Gives each of descriptors 0, 1 and 2 that was closed when the process
// started a descriptor that can be neither read nor written, so that no file
// or pipe the program opens later takes its number: otherwise a message meant
// for standard error could land in a saved file, or a wait on a private pipe
// could take it for standard input. Reading standard input or writing
// standard output then fails as on a closed descriptor (EBADF). Call it first
// thing in main, before any other thread or file exists.
void HoldClosedStandardDescriptors();

}  // namespace ziwei
