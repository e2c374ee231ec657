#pragma once
// Connects the customer file's writer to the wrapper: saving a customer taxed as a person
// computes its transfer blocks with TCallDll.BeregnOverfoerNQSkat (the writer reports a failure).
namespace lyro {

class TCallDll;

// Installs the wrapper's computation in the writer's transfer slot; nullptr removes it.
void InstallNqTransfer(TCallDll* dll);

}  // namespace lyro
