// Keeps a layer library non-empty while its folders are still being filled.
namespace plonq_detail { int layer_anchor = 0; }
