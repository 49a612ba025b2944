flat
