Generic
