#pragma once
// Registration of the customer file's block loaders with the customer data store.
namespace lyro {

// Registers the loaders of the tax-program transfer block, the NQ transfer block and the
// customer block, in that order, with the store's loader list (which the caller has created).
void RegisterCustomerFileLoaders();

}  // namespace lyro
